// `brovanta --replay FILE --headless`: a recorded match played back prints its final score.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "sim/AutoPilot.h"
#include "sim/OpponentBrain.h"
#include "sim/Replay.h"

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

ProgramRun Brovanta(const std::string& args) {
  const std::string command = std::string(BROVANTA_BINARY_DIR "/brovanta ") + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ProgramRun r;
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A whole match of the automatic player against head 30, the person on the right.
sim::Replay Record(uint64_t seed) {
  using namespace sim;
  Replay r;
  r.config = MatchConfig::PersonAgainstComputer(Side::Right, 3, {310, 11, 9.11f, 50}, 30, seed);
  MatchSim m(r.config);
  AutoPilot pilot(1);
  while (!m.state().ended) {
    std::vector<PlayerCommand> commands{OpponentBrain::Decide(m.state(), 0, m.config()), pilot.Decide(m.state())};
    m.Step(commands);
    r.Record(commands);
  }
  r.Finish(m);
  return r;
}

class ReplayProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brovanta-replay-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Save(const sim::Replay& r, const std::string& name) {
    std::string error, path = (dir_ / name).string();
    EXPECT_TRUE(r.Save(path, &error)) << error;
    return path;
  }
  fs::path dir_;
};

TEST_F(ReplayProgram, PrintsTheRecordedFinalScore) {
  const sim::Replay r = Record(77);
  const ProgramRun run = Brovanta("--replay " + Save(r, "m.replay") + " --headless");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The person played on the right: "you" is the right-hand number.
  const std::string expected = "final score: " + std::to_string(r.leftScore) + "-" + std::to_string(r.rightScore) +
                               " (you " + std::to_string(r.rightScore) + ", computer " + std::to_string(r.leftScore) +
                               ")\n";
  EXPECT_EQ(run.out, expected);
}

TEST_F(ReplayProgram, TheReplaySceneShowsItAndPlaysItToItsEnd) {
  const sim::Replay recorded = Record(80);
  const std::string replay = Save(recorded, "m.replay");
  const std::string png = (dir_ / "replay.png").string();
  const std::string profile = " --profile " + (dir_ / "profile.db").string();
  ProgramRun run = Brovanta("--replay " + replay + " --headless --screenshot " + png + " --after 6" + profile);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_GT(fs::file_size(png), 10000u);
  // Played out before the picture is due: the scene prints the score line and ends the run (the
  // picture is then never taken, which the game reports).
  fs::remove(png);
  run = Brovanta("--replay " + replay + " --headless --screenshot " + png + " --after 300" + profile);
  EXPECT_NE(run.out.find("quit before the screenshot"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("final score: " + std::to_string(recorded.leftScore) + "-" +
                         std::to_string(recorded.rightScore)),
            std::string::npos)
      << run.out;
}

// The scene "Game" records the match it plays; the recording plays back to the same final score,
// from either side and in a mode with its own end (survival's first goal).
TEST_F(ReplayProgram, ARecordedGameMatchReplaysToTheSameScore) {
  struct Case {
    const char* what;
    std::string options;
  };
  const Case cases[] = {
      {"friend match, on the left", "--side left --seed 3"},
      {"friend match, on the right", "--side right --player 20 --seed 4"},
      {"survival stage", "--mode SIRVIVAL --stages 1 --seed 5"},
      {"friend match for two", "--mode FRIENDMATCH --two-players --seed 6"},  // last: read back below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string replay = (dir_ / "game.replay").string();
    const std::string profile = " --profile " + (dir_ / "profile.db").string();
    fs::remove(dir_ / "profile.db");
    const ProgramRun played =
        Brovanta("--headless --scene Game --autoplay " + c.options + " --record " + replay + profile);
    ASSERT_EQ(played.exitCode, 0) << played.out;
    const size_t at = played.out.find("final score: ");
    ASSERT_NE(at, std::string::npos) << played.out;
    const std::string scoreLine = played.out.substr(at, played.out.find('\n', at) - at + 1);
    const ProgramRun replayed = Brovanta("--replay " + replay + " --headless");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(replayed.out, scoreLine);
  }
  // Two people: the line names the players, not a computer.
  EXPECT_NE(Brovanta("--replay " + (dir_ / "game.replay").string() + " --headless").out.find(" (player 1 "),
            std::string::npos);
  // The match for two (the automatic player at both characters) holds both people's commands.
  std::string error;
  const std::optional<sim::Replay> two = sim::Replay::Load((dir_ / "game.replay").string(), &error);
  ASSERT_TRUE(two) << error;
  ASSERT_EQ(two->config.players.size(), 2u);
  for (const sim::PlayerConfig& p : two->config.players) EXPECT_EQ(p.kind, sim::PlayerKind::Person);
  std::array<int, 2> pressed{};
  for (const std::vector<sim::PlayerCommand>& step : two->steps)
    for (size_t p = 0; p < 2; ++p) pressed[p] += step[p].run != 0;
  EXPECT_GT(pressed[0], 0);
  EXPECT_GT(pressed[1], 0);

  // A recording goes with a match only.
  const ProgramRun wrong = Brovanta("--headless --scene Gallery --record " + (dir_ / "x.replay").string());
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.out.find("--record goes with a match"), std::string::npos) << wrong.out;
}

TEST_F(ReplayProgram, AReplayThatEndsOtherwiseOrCannotBeReadFails) {
  sim::Replay other = Record(78);
  other.config.seed = 79;  // the same log with another seed plays another match
  ProgramRun run = Brovanta("--replay " + Save(other, "other.replay") + " --headless");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("did not end as it was recorded"), std::string::npos) << run.out;

  std::ofstream(dir_ / "junk.replay") << "not a replay";
  run = Brovanta("--replay " + (dir_ / "junk.replay").string() + " --headless");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("not a readable replay"), std::string::npos) << run.out;

  run = Brovanta("--replay " + (dir_ / "missing.replay").string() + " --headless");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot read the replay"), std::string::npos) << run.out;

  run = Brovanta("--replay x.replay --headless --scene Game");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("--replay plays a recorded match on its own"), std::string::npos) << run.out;
}

}  // namespace
