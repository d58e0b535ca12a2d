/*
 * Turns the command line's match choices into the profile keys and static fields a match starts
 * from, and reports results as one score line. Apply has to run before the match scene opens,
 * while AutoplayMatch needs that scene already built. A recording takes one of two routes:
 * PlayReplay simulates it at once and lets Finish check the outcome, or ShowReplay loads it into
 * ReplayViewer for a scene to play.
 */
#include "boot/MatchOptions.h"

#include <array>
#include <cstdio>

#include "app/Loadding.h"
#include "boot/CommandLine.h"
#include "match/AutoPlayer.h"
#include "match/GameController.h"
#include "match/ReplayViewer.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "sim/MatchSim.h"
#include "sim/Replay.h"

namespace {

using SU = StringUtils;

constexpr std::array<std::pair<std::string_view, Menu::MODE>, 9> kModes{{
    {"WORLDCUP", Menu::MODE::WORLDCUP},
    {"FRIENDMATCH", Menu::MODE::FRIENDMATCH},
    {"TRAINING", Menu::MODE::TRAINING},
    {"SIRVIVAL", Menu::MODE::SIRVIVAL},
    {"LEAGUE", Menu::MODE::LEAGUE},
    {"DAILY_CHALLENGE", Menu::MODE::DAILY_CHALLENGE},
    {"ONLINE_MODE", Menu::MODE::ONLINE_MODE},
    {"FAKE_ONLINE_MODE", Menu::MODE::FAKE_ONLINE_MODE},
    {"CHAMPION_CUP", Menu::MODE::CHAMPION_CUP},
}};

// The roster creates every head's playing values at start-up; a profile that has never been
// through it gets the first head's base values, so the character can run, jump and shoot.
void EnsurePlayingValues(int head) {
  SettingsStore& p = Prefs();
  // Head ids start at 1 but the keys are indexed from 0, so head 1 uses index 0.
  const int i = head - 1;
  const std::pair<const std::string&, float> values[] = {
      {SU::str_speed, 310}, {SU::str_shoot, 11}, {SU::str_jump, 9.11f}, {SU::str_angle_shoot, 50}};
  // Fills in missing keys alone, so values the profile already holds are kept.
  for (const auto& [base, value] : values)
    if (!p.HasKey(SU::Key(base, i))) p.SetFloat(SU::Key(base, i), value);
}

}  // namespace

std::optional<Menu::MODE> MatchOptions::ModeFromName(std::string_view name) {
  // The comparison is exact, case included: "league" finds nothing.
  for (const auto& [n, m] : kModes)
    if (n == name) return m;
  return std::nullopt;
}

void MatchOptions::Apply(const CommandLine& cl) {
  // A non-empty mode must be a name from kModes, because the lookup's result is dereferenced here.
  Menu::mode = cl.mode.empty() ? Menu::MODE::FRIENDMATCH : *ModeFromName(cl.mode);
  SettingsStore& p = Prefs();
  const int player = cl.player ? cl.player : p.GetInt(SU::id_player, 1);
  // The default opponent is the next head, wrapping at the end: player 5 meets 6, and player 46
  // meets 46 % 46 + 1 = 1.
  const int opponent = cl.opponent ? cl.opponent : player % kHeads + 1;
  p.SetInt(SU::id_player, player);
  // In modes without a case here, the opponent goes only into Loadding::teamAI below.
  switch (Menu::mode) {
    case Menu::MODE::FRIENDMATCH:
      p.SetInt(SU::value_team_player_friendmatch, player);
      p.SetInt(SU::value_team_ai_friendmatch, opponent);
      break;
    case Menu::MODE::WORLDCUP:
      p.SetInt(SU::value_team_player_wc, player);
      p.SetInt(SU::value_team_ai_wc, opponent);
      break;
    case Menu::MODE::LEAGUE: p.SetInt(SU::str_value_team_ai_league, opponent); break;
    default: break;
  }
  EnsurePlayingValues(player);
  Loadding::teamPlayer = player;
  Loadding::teamAI = opponent;
  // 1 means left and 0 right; an empty side draws one of them.
  Loadding::leftOrRight = cl.side.empty() ? RandomInt(0, 1) : cl.side == "left" ? 1 : 0;
}

void MatchOptions::AutoplayMatch() {
  if (GameObject* human = FindWithTag("Player")) human->AddComponent<AutoPlayer>();
  Scenes().Register("FullTime", [] {
    std::printf("%s\n", FinalScore().c_str());
    std::fflush(stdout);
    Device::Quit();
  });
}

std::string MatchOptions::FinalScore() {
  const int you = GameController::goals, computer = GameController::goalsConceded;
  const bool left = GameController::HumanOnLeft();
  // The goals are counted per person, the line per side: with you 3, computer 1 and the person on
  // the right, this passes 1, 3, false.
  return ScoreLine(left ? you : computer, left ? computer : you, left);
}

std::string MatchOptions::ScoreLine(int left, int right, bool personOnLeft) {
  return GameController::ScoreLine(left, right, personOnLeft);
}

int MatchOptions::PlayReplay(const std::string& path) {
  std::string error;
  std::optional<sim::Replay> replay = sim::Replay::Load(path, &error);
  if (!replay) {
    std::fprintf(stderr, "brovanta: %s\n", error.c_str());
    return 1;
  }
  const sim::MatchSim match = replay->Play();
  return Finish(*replay, match);
}

bool MatchOptions::ShowReplay(const std::string& path, std::string* error) {
  // A failed load leaves the viewer's replay empty, and the error text gets the program's prefix.
  ReplayViewer::replay = sim::Replay::Load(path, error);
  if (!ReplayViewer::replay) {
    *error = "brovanta: " + *error;
    return false;
  }
  return true;
}

int MatchOptions::Finish(const sim::Replay& recorded, const sim::MatchSim& match) {
  const sim::Replay* replay = &recorded;  // as recorded
  const sim::MatchState& s = match.state();
  std::printf("%s\n", ScoreLine(s.score[0], s.score[1], match.personSide() == sim::Side::Left).c_str());
  std::fflush(stdout);
  // The hash also catches a playback that drifted from the recording yet reached the same score.
  if (match.Hash() != replay->finalHash || s.score[0] != replay->leftScore || s.score[1] != replay->rightScore) {
    std::fprintf(stderr, "brovanta: the replay did not end as it was recorded (recorded %d-%d)\n", replay->leftScore,
                 replay->rightScore);
    return 1;
  }
  return 0;
}
