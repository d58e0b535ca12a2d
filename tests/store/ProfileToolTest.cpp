// The brovanta-profile program, run as a user would run it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include "TempDir.h"
#include "services/SqliteSettingsStore.h"

namespace fs = std::filesystem;

namespace {

// An exit of -1 means that the tool did not start or was ended by a signal; a normal exit gives 0
// to 255.
struct ToolRun {
  int exit = -1;
  std::string out, err;
};

class ProfileToolTest : public ::testing::Test {
 protected:
  // Runs the tool with args and the given extra environment (no shell involved).
  ToolRun RunTool(std::vector<std::string> args, std::vector<std::string> env) {
    const std::string outFile = dir.File("stdout"), errFile = dir.File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files and not to pipes, so the tool cannot block on a full pipe while the
    // test waits for it to end.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    args.insert(args.begin(), kTool);
    // The tool gets only this environment, not the one the tests run in. HOME lies inside the
    // temporary folder, so the default location cannot reach a real profile.
    env.push_back("HOME=" + dir.File("home"));
    std::vector<char*> argv, envp;
    // The pointers borrow the buffers of args and env, so neither vector may change from here
    // until the spawn. Both lists must end in a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, kTool, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << kTool;
      return run;
    }
    int status = 0;
    // The files are read only after the tool has ended, when its output is complete.
    waitpid(pid, &status, 0);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(outFile);
    run.err = ReadWholeFile(errFile);
    return run;
  }

  // Runs the tool on this test's profile.
  ToolRun Tool(std::vector<std::string> args) {
    // The option goes before the command; RunTool then puts the program name in front of both.
    args.insert(args.begin(), {"--profile", profile});
    return RunTool(std::move(args), {});
  }

  static constexpr const char* kTool = BROVANTA_BINARY_DIR "/brovanta-profile";
  TempDir dir;
  // Must stay below dir, since members are initialised in the order they are declared and this one
  // uses dir.
  std::string profile = dir.File("profile.db");
};

TEST_F(ProfileToolTest, SetGetDumpReset) {
  EXPECT_EQ(Tool({"set", "money", "int", "1200"}).exit, 0);
  EXPECT_EQ(Tool({"set", "speed3", "float", "7.25"}).exit, 0);
  EXPECT_EQ(Tool({"set", "mode_wc", "text", "HARD MODE"}).exit, 0);
  EXPECT_EQ(Tool({"set", "note", "text", "two\nlines"}).exit, 0);

  const ToolRun get = Tool({"get", "money"});
  EXPECT_EQ(get.exit, 0);
  EXPECT_EQ(get.out, "1200\n");
  EXPECT_EQ(Tool({"get", "mode_wc"}).out, "HARD MODE\n");

  const ToolRun dump = Tool({"dump"});
  EXPECT_EQ(dump.exit, 0);
  // Entries come out sorted by key, not in the order they were set. The line break inside "note"
  // is printed as a backslash and an n, which keeps one entry on one line.
  EXPECT_EQ(dump.out,
            "mode_wc text HARD MODE\n"
            "money int 1200\n"
            "note text two\\nlines\n"
            "speed3 float 7.25\n");

  const ToolRun reset = Tool({"reset"});
  EXPECT_EQ(reset.exit, 0);
  EXPECT_EQ(Tool({"dump"}).out, "");
  auto store = SqliteSettingsStore::Open(profile).store;
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Entries().empty());
}

TEST_F(ProfileToolTest, WritesWhatTheGameReads) {
  ASSERT_EQ(Tool({"set", "level_head45", "int", "-7"}).exit, 0);
  ASSERT_EQ(Tool({"set", "angle_shoot0", "float", "0.1"}).exit, 0);
  auto store = SqliteSettingsStore::Open(profile).store;
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("level_head45"), -7);
  // The tool must parse 0.1 to the same float the compiler does, since the comparison is exact.
  EXPECT_EQ(store->GetFloat("angle_shoot0"), 0.1f);
}

TEST_F(ProfileToolTest, AbsentKeyIsReported) {
  const ToolRun run = Tool({"get", "money"});
  // Exit 1 is for a well-formed request that cannot be met; bad arguments give 2.
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "money is not set\n");
}

TEST_F(ProfileToolTest, BadInputWritesNothing) {
  ASSERT_EQ(Tool({"set", "money", "int", "5"}).exit, 0);
  // 2147483648 is one more than the largest int, and 1e99 is beyond the range of a float. The
  // other rows have unparsable numbers, an unknown type, an empty key, too few or too many
  // arguments, an unknown command or none.
  const std::vector<std::string> cases[] = {
      {"set", "money", "int", "12abc"},
      {"set", "money", "int", ""},
      {"set", "money", "int", "2147483648"},
      {"set", "money", "int", "1.5"},
      {"set", "money", "float", "fast"},
      {"set", "money", "float", "inf"},
      {"set", "money", "float", "1e99"},
      {"set", "money", "bool", "1"},
      {"set", "", "int", "1"},
      {"set", "money", "int"},
      {"get"},
      {"get", "a", "b"},
      {"dump", "extra"},
      {"frobnicate"},
      {},
  };
  for (const auto& args : cases) {
    const ToolRun run = Tool(args);
    // Brackets keep an empty argument visible in the failure message.
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    EXPECT_EQ(run.exit, 2) << shown;
    EXPECT_FALSE(run.err.empty()) << shown;
  }
  // The value set at the start is still there, so no rejected row has touched it.
  EXPECT_EQ(Tool({"dump"}).out, "money int 5\n");
  // Goes through RunTool because Tool would add a complete --profile of its own, and the missing
  // path is the point here.
  EXPECT_EQ(RunTool({"--profile"}, {}).exit, 2);
}

// No call here passes --profile, so the tool has to find the file itself. Each step writes a
// different number: reading 4 under XDG_DATA_HOME shows that it is not the profile that received
// 3.
TEST_F(ProfileToolTest, FindsTheProfileLikeTheGame) {
  const std::string viaEnv = dir.File("env/profile.db");
  ASSERT_EQ(RunTool({"set", "win", "int", "3"}, {"BROVANTA_PROFILE=" + viaEnv}).exit, 0);
  EXPECT_TRUE(fs::exists(viaEnv));

  const std::string xdg = dir.File("xdg");
  ASSERT_EQ(RunTool({"set", "win", "int", "4"}, {"XDG_DATA_HOME=" + xdg}).exit, 0);
  EXPECT_EQ(RunTool({"get", "win"}, {"XDG_DATA_HOME=" + xdg}).out, "4\n");
  EXPECT_TRUE(fs::exists(xdg + "/brovanta/profile.db"));

  ASSERT_EQ(RunTool({"set", "win", "int", "5"}, {}).exit, 0);
  EXPECT_TRUE(fs::exists(dir.File("home/.local/share/brovanta/profile.db")));
}

TEST_F(ProfileToolTest, CorruptProfileIsMovedAsideWithANotice) {
  WriteWholeFile(profile, "definitely not a profile");
  const ToolRun run = Tool({"dump"});
  // A corrupt file is not a failure: the tool carries on with an empty profile and reports the
  // move on stderr, leaving stdout clear for the dump.
  EXPECT_EQ(run.exit, 0);
  EXPECT_NE(run.err.find(profile + ".corrupt-"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");

  int moved = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("profile.db.corrupt-")) {
      ++moved;
      // The old bytes are kept unchanged under the new name, so nothing is lost by the move.
      EXPECT_EQ(ReadWholeFile(entry.path()), "definitely not a profile");
    }
  }
  EXPECT_EQ(moved, 1);
}

TEST_F(ProfileToolTest, UnusableProfileFolderFails) {
  // A plain file takes the place of the folder. The arguments are well formed, so the exit is 1
  // and not 2.
  WriteWholeFile(dir.File("file"), "x");
  const ToolRun run = RunTool({"--profile", dir.File("file/profile.db"), "dump"}, {});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find(dir.File("file")), std::string::npos) << run.err;
}

}  // namespace
