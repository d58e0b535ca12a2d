// The `brovanta` program itself: what a player or a packager sees when something is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "boot/Boot.h"
#include "services/SqliteSettingsStore.h"
#include "support/SmallDisk.h"

namespace fs = std::filesystem;

namespace {

// What one finished run leaves behind. Stdout is not kept, so a test can judge a run only by its
// exit code, its stderr text and the files it wrote.
struct Outcome {
  // A normal exit gives the program's own status. Death by a signal gives 128 plus the signal
  // number, so a segmentation fault (11) reads as 139 and cannot pass for the 0, 1 or 2 that the
  // tests expect.
  int exitCode = -1;
  std::string err;
};

// Runs the game with arguments and extra environment (NAME=VALUE; a bare NAME removes it).
Outcome RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir) {
  const fs::path errFile = dir / "stderr.txt";
  // The environment and stderr are changed in the child only, so the test process and later runs
  // keep theirs.
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& e : env) {
      // Only the first = splits the pair, so a value may itself contain one.
      size_t eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    // The redirect survives execv. Mode "w" empties the file first, so several runs in one
    // directory each read back only their own text.
    FILE* f = std::freopen(errFile.c_str(), "w", stderr);
    (void)f;
    std::vector<char*> argv;
    std::string program = BROVANTA_BINARY_DIR "/brovanta";
    argv.push_back(program.data());
    // execv takes pointers to writable characters, while args is const. The copy and program must
    // both outlive argv, which only points into them.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without running exit handlers inherited
    // from the test process, and no test expects 127.
    _exit(127);
  }
  int status = 0;
  // Waiting comes before reading, so the file holds everything the program wrote to stderr.
  waitpid(pid, &status, 0);
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ss.str()};
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Zero-filled, so a missing or very short file does not yield stray numbers as its size.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores numbers with the high byte first: the bytes 0, 0, 5, 0 give 5 << 8 = 1280.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  // Eight signature bytes, the chunk length and the chunk type take 16 bytes; the width follows at
  // 16 and the height at 20.
  return {be(16), be(20)};
}

// Counts newline characters, so text after the last newline is not counted. A result of 1
// therefore means that the message also ended its line.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Gives each test a fresh directory for its profile, pictures and captured stderr, so no test sees
// coins or files left by another.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brovanta-program-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so dir_ can be set only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Profile() const { return (dir_ / "profile.db").string(); }
  fs::path dir_;
};

}  // namespace

TEST_F(ProgramTest, HeadlessScreenshotOfTheMenuAtEachSize) {
  const struct {
    const char* option;
    std::pair<int, int> size;
  } cases[] = {{"1280x720", {1280, 720}}, {"960x720", {960, 720}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string png = (dir_ / "menu.png").string();
    Outcome o = RunGame({"--headless", "--profile", Profile(), "--size", c.option, "--screenshot", png, "--after",
                         "0.2"},
                        {}, dir_);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    // PngSize reads just the first 24 bytes and would accept a file cut off after its header; this
    // floor does not.
    EXPECT_GT(fs::file_size(png), 10000u);
    EXPECT_EQ(PngSize(png), c.size);
  }
}

TEST_F(ProgramTest, BadStartsSayWhatIsWrongInOneLine) {
  // Content with one broken field.
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets);
  // The field is broken in a copy, which leaves the source content intact for other tests.
  fs::copy(BROVANTA_SOURCE_ASSETS "/content", assets / "content", fs::copy_options::recursive);
  {
    std::ifstream in(assets / "content/heads.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // The searched text is 10 characters long, so a first grade of 1 becomes 12. If the text is
    // not found, replace throws and the test fails, rather than running with unbroken content.
    text.replace(text.find("\"grade\": 1"), 10, "\"grade\": 12");
    std::ofstream(assets / "content/heads.json") << text;
  }
  struct Case {
    const char* what;
    std::vector<std::string> args, env;
    int exitCode;
    const char* says;
  };
  // Exit code 2 stands for a refused command line, 1 for a start that failed later. /proc takes no
  // new folders even from root, so that case fails for every user. "SURVIVAL" can serve as the
  // unknown mode because the program spells its own "SIRVIVAL", as the stages case does.
  const Case cases[] = {
      {"unknown option", {"--fly"}, {}, 2, "unknown option"},
      {"missing option value", {"--scene"}, {}, 2, "needs a value"},
      {"no display", {"--profile", Profile()}, {"DISPLAY", "WAYLAND_DISPLAY"}, 1, "display"},
      {"broken content", {"--headless", "--profile", Profile()}, {"BROVANTA_ASSETS=" + assets.string()}, 1,
       "heads.json: heads[0].grade"},
      {"unusable profile folder", {"--headless", "--profile", "/proc/brovanta/profile.db"}, {}, 1, "/proc/brovanta"},
      {"unknown scene", {"--headless", "--profile", Profile(), "--scene", "Nowhere"}, {}, 2, "Nowhere"},
      {"head id out of range", {"--headless", "--autoplay", "--player", "47"}, {}, 2, "--player needs a head id"},
      {"head id not a number", {"--headless", "--opponent", "two"}, {}, 2, "--opponent needs a head id"},
      {"unknown side", {"--headless", "--side", "up"}, {}, 2, "--side needs left or right"},
      {"unknown mode", {"--headless", "--mode", "SURVIVAL"}, {}, 2, "--mode needs a game mode"},
      {"size without a height", {"--headless", "--size", "960"}, {}, 2, "--size needs a width and height"},
      {"size too small", {"--headless", "--size", "10x720"}, {}, 2, "--size needs a width and height"},
      {"match options elsewhere", {"--headless", "--scene", "Gallery", "--autoplay"}, {}, 2, "go with --scene Game"},
      {"stages without the automatic player", {"--headless", "--mode", "SIRVIVAL", "--stages", "2"}, {}, 2,
       "--stages goes with --autoplay"},
      {"no stages", {"--headless", "--autoplay", "--stages", "0"}, {}, 2, "--stages needs a positive whole number"},
      {"two players in another mode", {"--headless", "--two-players", "--mode", "LEAGUE"}, {}, 2,
       "--two-players goes with a friend match"},
      {"two players on a chosen side", {"--headless", "--two-players", "--side", "right"}, {}, 2,
       "--two-players puts player 1 on the left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = RunGame(c.args, c.env, dir_);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // Only failed starts are held to one line; a refused command line may print more, such as the
    // usage text.
    if (c.exitCode == 1) EXPECT_EQ(Lines(o.err), 1) << o.err;
  }
}

TEST_F(ProgramTest, DamagedProfileIsMovedAsideAndTheGameStarts) {
  const std::string garbage = "this is not a profile, but somebody's coins might be in here";
  std::ofstream(Profile()) << garbage;
  const std::string png = (dir_ / "shot.png").string();
  Outcome o = RunGame({"--headless", "--profile", Profile(), "--screenshot", png, "--after", "0.1"}, {}, dir_);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  // The start succeeds, yet the player must still be told, once, about the damaged profile.
  EXPECT_EQ(Lines(o.err), 1) << o.err;
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // rfind at position 0 tests for a prefix, so whatever follows the dash in the name does not
    // matter.
    if (entry.path().filename().string().rfind("profile.db.corrupt-", 0) != 0) continue;
    std::ifstream in(entry.path());
    std::string content((std::istreambuf_iterator<char>(in)), {});
    // Compares the whole content: a copy that was cut short or rewritten would not count as kept.
    keptAside = content == garbage;
  }
  EXPECT_TRUE(keptAside);
}

// However little space the disk has left, the game either saves what it did or says in one line
// that it could not, and exits with an error: never a silent loss.
TEST_F(ProgramTest, ANearlyFullDiskNeverEndsInASilentLoss) {
  SmallDisk disk;
  if (!disk.available()) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string profile = disk.File("profile.db");
  bool sawUnsaved = false;
  // Six rounds, from 32 to 72 KiB, meant to cross the point where the game can start but not save.
  for (int freeKiB = 32; freeKiB <= 72; freeKiB += 8) {
    SCOPED_TRACE(std::to_string(freeKiB) + " KiB free");
    // SQLite keeps recent writes in the -wal file beside the database, so all three go and each
    // round starts without a profile.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(profile + suffix);
    disk.Free();
    disk.Fill();
    // Release is given bytes: 32 KiB is passed as 32768.
    disk.Release(freeKiB * 1024);
    // The picture goes to the test's own directory, so it takes none of the space being measured.
    const Outcome run =
        RunGame({"--headless", "--profile", profile, "--screenshot", (dir_ / "shot.png").string(), "--after", "3"},
                {}, dir_);
    disk.Free();
    if (run.exitCode == 0) {
      EXPECT_EQ(run.err, "");
      // Exit code 0 and silence are not taken on trust: the profile is reopened and a value read
      // back.
      auto saved = SqliteSettingsStore::Open(profile);
      ASSERT_TRUE(saved.store) << saved.error;
      EXPECT_EQ(saved.store->GetInt("IDPlayer"), 1) << "the menu's first writes are on disk";
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    const bool unsaved = run.err.find("could not be saved") != std::string::npos;
    EXPECT_TRUE(unsaved || run.err.find("cannot open the profile") != std::string::npos) << run.err;
    sawUnsaved = sawUnsaved || unsaved;
  }
  // Without this, the test could pass with every round either saving or failing to open, and the
  // failed save would go untested.
  EXPECT_TRUE(sawUnsaved) << "no amount of space let the game start and then fail to save";
}

// Two copies on one profile would each overwrite the other's coins and results: the second copy
// says in one line that the profile is in use and exits; once the first has gone, the next starts.
TEST_F(ProgramTest, ASecondCopyOnTheSameProfileSaysItIsInUseAndExits) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t first = fork();
  if (first == 0) {
    std::string error, notice;
    // A failed start is reported too, as '0', so the parent gets an answer instead of waiting on
    // the pipe.
    const char ok = Boot::Start({true, Profile(), 1}, &error, &notice) ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    // The child must never leave this loop, or it would run the rest of the test as a second test
    // process.
    for (;;) pause();  // plays on until killed
  }
  char started = 0;
  // Blocks until the first copy has the profile open; otherwise the second could get there first.
  ASSERT_EQ(read(ready[0], &started, 1), 1);
  ASSERT_EQ(started, '1');

  const std::vector<std::string> args{"--headless", "--profile", Profile(), "--screenshot",
                                      (dir_ / "shot.png").string(), "--after", "1"};
  const Outcome second = RunGame(args, {}, dir_);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(Lines(second.err), 1) << second.err;
  EXPECT_NE(second.err.find("in use by another copy of the game"), std::string::npos) << second.err;
  EXPECT_FALSE(fs::exists(dir_ / "shot.png")) << "the second copy never started";

  // SIGKILL cannot be caught, so the first copy gets no chance to clean up. Its hold on the
  // profile has to end with the process itself.
  kill(first, SIGKILL);  // however the first copy ends, the profile is free again
  // Once waitpid returns, the process is gone, so the next start does not race with its end.
  waitpid(first, nullptr, 0);
  const Outcome next = RunGame(args, {}, dir_);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  close(ready[0]);
  close(ready[1]);
}

TEST_F(ProgramTest, TheOnlineAutoplayerRefusesOptionsThatDoNotFitWithAClearLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // Each case passes the earlier checks so that one rule alone refuses it. A stake of 1000 is
  // among the lobby's amounts, so it gets as far as the coin check, where the new profile's 0
  // coins stop it; 700 is refused before that.
  const Case cases[] = {
      {{"--headless", "--stake", "100"}, "--stake goes with --online-autoplay"},
      {{"--headless", "--name", "ann"}, "--name goes with --online-autoplay"},
      {{"--headless", "--online-autoplay", "--stake", "lots"}, "--stake needs a number of coins, not \"lots\""},
      {{"--headless", "--online-autoplay", "--tournament", "0"}, "--tournament needs a number of coins"},
      {{"--headless", "--online-autoplay", "--stake", "100", "--tournament", "500"},
       "--stake and --tournament do not go together"},
      {{"--headless", "--online-autoplay", "--tournament", "500", "--2v2"}, "--tournament goes without --2v2"},
      {{"--headless", "--online-autoplay", "--private", "--join", "ABC"}, "--private and --join do not go together"},
      {{"--headless", "--online-autoplay", "--join", "a;b"}, "--join needs a room id of letters and digits"},
      {{"--headless", "--online-autoplay", "--autoplay"}, "--online-autoplay plays through the lobby on its own"},
      {{"--headless", "--online-autoplay", "--rooms", "off"}, "--online-autoplay needs a room server"},
      // Checked against the lobby's own amounts once the content is read.
      {{"--headless", "--online-autoplay", "--rooms", "127.0.0.1:9", "--stake", "700"},
       "--stake needs one of the lobby's stakes (100, 250, 500, 1000), not 700"},
      {{"--headless", "--online-autoplay", "--rooms", "127.0.0.1:9", "--tournament", "750"},
       "--tournament needs one of the lobby's entry fees (500, 1000), not 750"},
      {{"--headless", "--online-autoplay", "--rooms", "127.0.0.1:9", "--stake", "1000"},
       "the profile has 0 coins, too few for the stake of 1000"},
      {{"--headless", "--online-autoplay", "--rooms", "127.0.0.1:9", "--say", "999"}, "--say needs a ready text from 0 to"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // The cases share one profile; as each run is refused, its coins stay at the 0 one message
    // names.
    args.insert(args.end(), {"--profile", Profile(), "--accounts", "off"});
    const Outcome o = RunGame(args, {}, dir_);
    EXPECT_EQ(o.exitCode, 2) << o.err;
    // With the program's name in front, the expected words must open the message, not merely
    // appear somewhere in the usage text.
    EXPECT_NE(o.err.find("brovanta: " + std::string(c.says)), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("usage:"), std::string::npos) << o.err;
  }
}
