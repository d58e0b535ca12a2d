// Writes made during a frame are on disk when that frame ends: a game killed right after it
// (the phone's task killer, a crash) keeps every one of them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "boot/Boot.h"
#include "engine/Engine.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "services/SqliteSettingsStore.h"

TEST(ProfileDurability, AKillRightAfterAFrameKeepsThatFramesWrites) {
  std::string folder = (std::filesystem::temp_directory_path() / "brovanta-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::string profile = folder + "/profile.db";

  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::string error, notice;
    if (!Boot::Start({true, profile, 1}, &error, &notice)) _exit(3);
    Scenes().Load("Gallery");
    Scenes().Update();
    Prefs().SetInt("money", 1250);
    Prefs().SetFloat("angle_shoot0", 50.75f);
    Prefs().SetString("time_daily", "2026-12-22 12:00:00");
    Engine::Get().Frame(1.0f / 60);  // the frame's end makes them durable
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto reopened = SqliteSettingsStore::Open(profile);
  ASSERT_TRUE(reopened.store) << reopened.error;
  EXPECT_EQ(reopened.store->GetInt("money"), 1250);
  EXPECT_FLOAT_EQ(reopened.store->GetFloat("angle_shoot0"), 50.75f);
  EXPECT_EQ(reopened.store->GetString("time_daily"), "2026-12-22 12:00:00");
  reopened.store.reset();
  std::filesystem::remove_all(folder);
}
