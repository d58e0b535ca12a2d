// The build-time generators: a content mistake stops the build with the file and field named,
// and writes nothing half-done.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string err;
};

// Runs one generator as a child process and waits for it. Its stderr goes to a file in dir, which
// is read once the child has ended and the text is complete.
Outcome RunTool(const std::string& tool, const fs::path& content, const fs::path& out, const fs::path& dir) {
  const fs::path errFile = dir / (tool + ".err");
  pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(errFile.c_str(), "w", stderr)) _exit(126);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
    const std::string program = std::string(BROVANTA_BINARY_DIR "/tools/brovanta-") + tool;
    execl(program.c_str(), program.c_str(), "--content", content.c_str(), "--out", out.c_str(), nullptr);
    // Reached only if execl fails. Codes 126 and 127 keep a failed launch apart from the 1 the
    // tests expect of a content error, and _exit skips the exit handlers inherited from the test
    // process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

class GeneratorTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brovanta-gen-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and pattern
    // then holds the real path.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The tests damage this copy, so the source assets stay as they are.
    fs::copy(BROVANTA_SOURCE_ASSETS "/content", dir_ / "content");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(GeneratorTest, ABrokenHeadIsNamedAndNothingIsWritten) {
  std::string heads = Read(dir_ / "content/heads.json");
  // The first match has to be the third head, since the message checked below names heads[2]. The
  // search text would also match the start of an id such as 30.
  const size_t at = heads.find("\"id\": 3");
  ASSERT_NE(at, std::string::npos);
  heads.replace(at, 7, "\"id\": 33");
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // tool starts.
  std::ofstream(dir_ / "content/heads.json") << heads;

  Outcome o = RunTool(GetParam(), dir_ / "content", dir_ / "out", dir_);
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("heads.json: heads[2].id"), std::string::npos) << o.err;
  // Either no output folder or an empty one passes.
  EXPECT_FALSE(fs::exists(dir_ / "out") && !fs::is_empty(dir_ / "out"));
}

TEST_P(GeneratorTest, MissingContentFolderIsAnError) {
  Outcome o = RunTool(GetParam(), dir_ / "nowhere", dir_ / "out", dir_);
  EXPECT_NE(o.exitCode, 0);
  EXPECT_FALSE(o.err.empty());
}

// A plain TEST_F on the parameterised fixture: it runs once, for artgen, and must not call
// GetParam.
TEST_F(GeneratorTest, AnEmojiWithoutADrawingIsNamedAndNothingIsWritten) {
  std::string texts = Read(dir_ / "content/ready_texts.json");
  const size_t at = texts.find("\"emoji_cool\"");
  ASSERT_NE(at, std::string::npos);
  // The 12 characters replaced include both quotes.
  texts.replace(at, 12, "\"emoji_dance\"");
  std::ofstream(dir_ / "content/ready_texts.json") << texts;

  Outcome o = RunTool("artgen", dir_ / "content", dir_ / "out", dir_);
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("ready_texts.json: emojis[3]: no drawing for \"emoji_dance\""), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(dir_ / "out") && !fs::is_empty(dir_ / "out"));
}

INSTANTIATE_TEST_SUITE_P(Both, GeneratorTest, ::testing::Values("artgen", "soundgen"));
