#include "boot/MatchOptions.h"

#include <array>
#include <cstdio>

#include "app/Loadding.h"
#include "app/LoaddingScene.h"
#include "app/SelectTeam.h"
#include "competitions/FriendMatchController.h"
#include "competitions/SetupStatium.h"
#include "boot/CommandLine.h"
#include "match/AutoPlayer.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/ReplayViewer.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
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
  Menu::mode = cl.mode.empty() ? Menu::MODE::FRIENDMATCH : *ModeFromName(cl.mode);
  SettingsStore& p = Prefs();
  const int player = cl.player ? cl.player : p.GetInt(SU::id_player, 1);
  const int opponent = cl.opponent ? cl.opponent : player % kHeads + 1;
  p.SetInt(SU::id_player, player);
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
  // A new run, as the match setup starts one: full lives and items, no stage won yet.
  if (Menu::mode == Menu::MODE::SIRVIVAL) SetupStatium::SetUpSurvivalRun();
  EnsurePlayingValues(player);
  Loadding::teamPlayer = player;
  Loadding::teamAI = opponent;
  Loadding::leftOrRight = cl.side.empty() ? RandomInt(0, 1) : cl.side == "left" ? 1 : 0;
  // Two people on this device, as the friend-match screen's "2 players" sets it up: the
  // opponent is player 2's head, and player 1 plays on the left.
  FriendMatchController::twoPlayers = cl.twoPlayers;
  if (cl.twoPlayers) {
    p.SetInt(SU::id_player2, opponent);
    EnsurePlayingValues(opponent);
    Loadding::leftOrRight = 1;
  }
}

namespace {

// A survival stage has no clock: two characters can hold the ball between them for ever. An
// unattended run gives such a stage up, as a person would, so it always ends.
constexpr float kGiveUpStageAfter = 300;  // seconds of play without a goal

bool gaveUp = false;

// Hands the person's character of every match scene to the automatic player, for the whole run.
class AutoplayTakeover : public Component {
 private:
  void OnCreate() override { KeepForRun(gameObject(), "AutoplayTakeover"); }
  void OnFrame() override {
    GameObject* human = FindWithTag("Player");
    if (human && !human->GetComponent<AutoPlayer>()) human->AddComponent<AutoPlayer>();
    GameController* gc = GameController::Instance;
    // In a match for two it plays player 2's character too.
    if (gc && gc->secondController && !gc->secondController->gameObject().GetComponent<AutoPlayer>())
      gc->secondController->gameObject().AddComponent<AutoPlayer>();
    if (Menu::mode != Menu::MODE::SIRVIVAL || !gc || !gc->start_game || gc->EndMatch) {
      stillFor_ = 0;
      return;
    }
    const int goals = GameController::goals + GameController::goalsConceded;
    stillFor_ = goals == lastGoals_ && gc == lastMatch_ ? stillFor_ + Time::deltaTime() : 0;
    lastGoals_ = goals;
    lastMatch_ = gc;
    if (stillFor_ >= kGiveUpStageAfter) {
      gaveUp = true;
      stillFor_ = 0;
      gc->Surrender();
    }
  }

  float stillFor_ = 0;
  int lastGoals_ = 0;
  const GameController* lastMatch_ = nullptr;
};

void PrintAndQuit(bool survival) {
  std::printf("%s\n", MatchOptions::FinalScore().c_str());
  if (survival) {
    const int won = Prefs().GetInt(SU::match_survival, 0);
    std::string line = "survival: " + std::to_string(won) + (won == 1 ? " stage won" : " stages won");
    if (gaveUp) line += ", the last stage given up after " + std::to_string(int(kGiveUpStageAfter)) + " s without a goal";
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
  Device::Quit();
}

}  // namespace

void MatchOptions::AutoplayMatch(int stages) {
  gaveUp = false;
  GameObject& takeover = CreateObject("AutoplayTakeover");
  takeover.AddComponent<AutoplayTakeover>();
  if (GameObject* human = FindWithTag("Player")) human->AddComponent<AutoPlayer>();
  const bool survival = Menu::mode == Menu::MODE::SIRVIVAL;
  Scenes().Register("FullTime", [survival] { PrintAndQuit(survival); });
  if (!survival) return;
  // A won stage goes to the versus screen for the next opponent, unless the run is long enough.
  Scenes().Register("Loading", [stages] {
    if (Prefs().GetInt(SU::match_survival, 0) >= stages) {
      PrintAndQuit(true);
      return;
    }
    std::erase(SelectTeam::lst_id_ai, Prefs().GetInt(SU::id_player, 1));  // the run never meets its own head
    BuildLoaddingScene();
  });
}

std::string MatchOptions::FinalScore() {
  const int you = GameController::goals, computer = GameController::goalsConceded;
  const bool left = GameController::HumanOnLeft();
  return GameController::ScoreLine(left ? you : computer, left ? computer : you, left,
                                   FriendMatchController::TwoPlayerMatch());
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
  std::printf("%s\n", GameController::ScoreLine(match).c_str());
  std::fflush(stdout);
  if (match.Hash() != replay->finalHash || s.score[0] != replay->leftScore || s.score[1] != replay->rightScore) {
    std::fprintf(stderr, "brovanta: the replay did not end as it was recorded (recorded %d-%d)\n", replay->leftScore,
                 replay->rightScore);
    return 1;
  }
  return 0;
}
