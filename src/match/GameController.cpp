#include "match/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/AdsManager.h"
#include "ads/NewAds.h"
#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/FriendMatchController.h"
#include "competitions/SetupMatchWC.h"
#include "competitions/WCController.h"
#include "competitions/WorldCupRecord.h"
#include "match/AutoPlayer.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/MatchSetup.h"
#include "match/OnlineMatchView.h"
#include "match/Pitch.h"
#include "match/UIManager.h"
#include "platform/InputMap.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "sim/OpponentBrain.h"

static StaticReset resetGameController([] {
  GameController::Instance = nullptr;
  GameController::goals = 0;
  GameController::goalsConceded = 0;
  GameController::int_SaveMe = 0;
  GameController::recordPath.clear();
});

namespace {

using MODE = Menu::MODE;

// The lifetime goal counts that earn achievements 0 to 4 (the 10th, 20th, 50th, 100th, 500th goal).
constexpr int kGoalMilestones[] = {10, 20, 50, 100, 500};

// Survival stages won in a run that earn achievements 18 to 20 (the 5th, 10th and 25th).
constexpr int kStageMilestones[] = {5, 10, 25};
constexpr int kFirstStageAchievement = 18;

// A lost life shows as a dark shape.
constexpr Color kLostLife{0, 0, 0, 0.6f};

bool Survival() { return Menu::mode == MODE::SIRVIVAL; }

int LivesLeft() { return Prefs().GetInt(StringUtils::life_player_survival, 0); }

void MarkAchievement(int n) {
  const std::string key = StringUtils::str_is_achievement + std::to_string(n);
  if (Prefs().GetInt(key, 0) == 0) Prefs().SetInt(key, 1);
}

void Show(const ObjectRef& obj, bool on) {
  if (obj) obj->SetActive(on);
}

}  // namespace

bool GameController::HumanOnLeft() { return Loadding::leftOrRight != 0; }

std::string GameController::ScoreLine(int left, int right, bool humanOnLeft, bool twoPeople) {
  const std::string score = "final score: " + std::to_string(left) + "-" + std::to_string(right);
  // Two people on one device: player 1 is always on the left.
  if (twoPeople) return score + " (player 1 " + std::to_string(left) + ", player 2 " + std::to_string(right) + ")";
  return score + " (you " + std::to_string(humanOnLeft ? left : right) + ", computer " +
         std::to_string(humanOnLeft ? right : left) + ")";
}

std::string GameController::ScoreLine(const sim::MatchSim& match) {
  const sim::MatchState& s = match.state();
  const std::vector<sim::PlayerConfig>& players = match.config().players;
  const bool twoPeople = players.size() == 2 && std::ranges::all_of(players, [](const sim::PlayerConfig& p) {
                           return p.kind == sim::PlayerKind::Person;
                         });
  return ScoreLine(s.score[0], s.score[1], match.personSide() == sim::Side::Left, twoPeople);
}

const sim::MatchState* GameController::state() const {
  if (match_) return &match_->state();
  return online ? online->predictedState() : nullptr;
}

int GameController::personIndex() const {
  return !match_ && online && online->ownIndex() >= 0 ? online->ownIndex() : personIndex_;
}

// ---- Creation ----

void GameController::OnCreate() {
  if (Instance && Instance != this) {
    Destroy(&gameObject());
    return;
  }
  Instance = this;
  isMatchStage = Prefs().GetInt("isStage1", 1);

  const bool hard = (Menu::mode == MODE::FRIENDMATCH && FriendMatchController::mode_friendmatch == "HARD") ||
                    (Menu::mode == MODE::WORLDCUP && WCController::str_difficul_wc == "HARD");
  if (hard) {
    CreatObs();
  } else if (Menu::mode != MODE::ONLINE_MODE) {
    PlaceGoals(0);
  }
}

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (twoPlayers()) InputMap::SetActivePlayers(1);
}

void GameController::PlaceGoals(size_t templateIndex) {
  goalVariant = int(templateIndex);
  Show(staticGoal, false);
  if (templateIndex >= targetGoal.size() || !stadium) return;
  GameObject& goal = Spawn(targetGoal[templateIndex], stadium->transform.position(), {}, stadium.get());
  goal.transform.localScale = {1, 1, 1};
}

void GameController::CreatObs() {
  if (Menu::mode == MODE::ONLINE_MODE) return;
  const int a = RandomInt(0, 7);
  const int c = RandomInt(0, 1);
  PlaceGoals(c == 0 ? 0 : HumanOnLeft() ? 2 : 1);
  obstacle = a < int(obsPlay.size()) ? a : -1;
  if (a < int(obsPlay.size())) Spawn(obsPlay[size_t(a)], {0, 0.5f, 0});
}

// ---- Start of the match ----

void GameController::OnStart() {
  int_SaveMe = 1;
  Show(img_whistle, false);
  Show(panelGoldGoal, false);
  isShowPanelGoldGoal = start_game = isMoveBoss = false;
  if (Time::timeScale() == 0) Time::SetTimeScale(1);

  SetUpMode();
  disMatch = Prefs().GetInt("disMatch", 0);
  if (online) {
    // The room plays the match; the view draws it. Only the countdown runs here.
    Show(btnSetting, true);
    return;
  }
  StartOnSim();
}

void GameController::SetUpMode() {
  if (Menu::mode == MODE::WORLDCUP) {
    // Each World Cup match advances the stage.
    const int s = Prefs().GetInt("isStage1", 1);
    isMatchStage = s + 1;
    Prefs().SetInt("isStage1", s + 1);
    SetupWinOrLoseWC();
  } else if (Survival()) {
    SetUpSurvivalStage();
  }
}

// The other matches of the stage are settled as the player's match starts.
void GameController::SetupWinOrLoseWC() {
  using Rules = WorldCupRules;
  using Record = WorldCupRecord;
  const int player = Prefs().GetInt(StringUtils::value_team_player_wc);
  const int opponent = Prefs().GetInt(StringUtils::value_team_ai_wc);
  if (isMatchStage <= 4) {
    // The opponent's win is booked in advance, so an abandoned match counts as lost.
    Rules::Points points = Record::LoadPoints();
    points.Add(opponent, 3);
    Record::SavePoints(opponent, points);
    Rules::Matchday day = std::exchange(SetupMatchWC::matchday, {});
    // After a restart of the game the lists of the screen's last visit are gone: list them again.
    if (day.ValuePlayer1.empty()) day = SetupMatchWC::BuildMatchday(isMatchStage - 1, 0);
    Rules::SimulateGroupMatches(day, points);
    for (size_t i = 0; i < day.ValuePlayer1.size(); ++i) {
      Record::SavePoints(day.ValuePlayer1[i], points);
      Record::SavePoints(day.ValuePlayer2[i], points);
    }
    return;
  }
  const Record::KnockOutRound* round = Record::RoundOfStage(isMatchStage);
  if (!round) return;  // the final has no other match
  const Rules::Bracket sides = Record::SidesOfRound(*round);
  Rules::Bracket goals = Record::LoadBracket(round->goals, round->matches, 0);
  Rules::SimulateKnockOut(sides, goals, player, opponent, [](int head) {
    const auto& heads = SelectTeam::Instance->AI_Head;
    return GameContent::StarGrade(heads[size_t(std::clamp(head, 1, int(heads.size())) - 1)].name);
  });
  Record::SaveBracket(round->goals, goals);
}

// A survival stage has no clock: the stage number and the lives left take its place.
void GameController::SetUpSurvivalStage() {
  AdsManager::mode_show_ful_ads = "Survival";
  if (AdsManager::instance) AdsManager::instance->showFullAds();
  Show(obj_stage_survival, true);
  Show(obj_time, false);
  Show(img_life_player, true);
  if (txt_stage) txt_stage->text = std::to_string(Prefs().GetInt(StringUtils::match_survival, 0) + 1);
  DimLives(LivesLeft());
  SetClockLabel("---");
}

// Icons from index `from` on stand for lives already lost.
void GameController::DimLives(int from) {
  if (!img_life_player) return;
  for (int i = std::max(from, 0); i < img_life_player->childCount(); ++i)
    if (Image* icon = img_life_player->GetChild(i)->GetComponent<Image>()) icon->color = kLostLife;
}

void GameController::OnFrame() {
  if (match_) presenter.Present(match_->state());
  if (!img_timeKeepBall) return;
  // A match here counts the countdown in its steps; online it runs on the game's time.
  if (timeKeepBall > 4)
    img_timeKeepBall->gameObject().Hide();
  else if (!match_)
    timeKeepBall += Time::deltaTime();
  // The last threshold passed picks the picture: 3, 2, 1, go.
  const int picture = std::clamp(int(std::floor(timeKeepBall)), 0, 3);
  if (picture < int(time123.size())) img_timeKeepBall->sprite = time123[size_t(picture)];
}

// A won stage is worth one or two experience points, and one level at most.
void GameController::GainStageExperience() {
  SettingsStore& p = Prefs();
  const int experience = p.GetInt(StringUtils::kn_user, 0) + RandomInt(1, 2);
  const int level = p.GetInt(StringUtils::level_user, 1);
  const int needed = GameContent::Current().ExperienceToPass(level);
  if (experience >= needed) {
    p.SetInt(StringUtils::kn_user, experience - needed);
    p.SetInt(StringUtils::level_user, level + 1);
  } else {
    p.SetInt(StringUtils::kn_user, experience);
  }
}

void GameController::SetClockLabel(const std::string& text) {
  if (UIManager::Instance && UIManager::Instance->timeText) UIManager::Instance->timeText->text = text;
}

// ---- Goals ----

void GameController::ScoredAgainst(bool netOfAIPlayer) {
  if (EndMatch || !match_) return;
  const sim::Side person = match_->personSide();
  const sim::Side scorer = netOfAIPlayer ? person : person == sim::Side::Left ? sim::Side::Right : sim::Side::Left;
  match_->AwardGoal(scorer);
  replay_.RecordAction(scorer == sim::Side::Left ? sim::ReplayAction::GoalForLeft : sim::ReplayAction::GoalForRight);
  presenter.PlayEvents(match_->state());
  AfterSimChange();
}

void GameController::CountLifetimeGoal() {
  const int g = Prefs().GetInt(StringUtils::str_goal, 0);
  Prefs().SetInt(StringUtils::str_goal, g + 1);
  for (int n = 0; n < int(std::size(kGoalMilestones)); ++n)
    if (g + 1 == kGoalMilestones[n]) MarkAchievement(n);
}

void GameController::AdvanceSurvivalStage() {
  const int won = Prefs().GetInt(StringUtils::match_survival, 0) + 1;
  Prefs().SetInt(StringUtils::match_survival, won);
  for (int n = 0; n < int(std::size(kStageMilestones)); ++n)
    if (won == kStageMilestones[n]) MarkAchievement(kFirstStageAchievement + n);
}

// Lives never go below none.
void GameController::LoseSurvivalLife() {
  const int lives = LivesLeft();
  if (lives <= 0) return;
  Prefs().SetInt(StringUtils::life_player_survival, lives - 1);
  DimLives(lives - 1);
}

void GameController::UpdateScoreLabels() {
  const std::string human = std::to_string(goals), computer = std::to_string(goalsConceded);
  if (HumanOnLeft())
    SetScoreLabels(human, computer);
  else
    SetScoreLabels(computer, human);
}

void GameController::SetScoreLabels(const std::string& left, const std::string& right) {
  if (text_GoalsLeft) text_GoalsLeft->text = left;
  if (text_GoalsRight) text_GoalsRight->text = right;
}

// ---- Golden goal ----

void GameController::ButtonYesGoldGoal() {
  if (!match_ || !match_->state().goldenGoalPending) return;
  match_->StartGoldenGoal();
  timeKeepBall = 0;
  if (img_timeKeepBall) img_timeKeepBall->gameObject().Show();
  Show(panelGoldGoal, false);
  isShowPanelGoldGoal = true;
  Show(player, true);
  Show(playerComputer, true);
  for (const CharacterRig& rig : presenter.characters) Show(rig.shadow, true);
}

// ---- The end ----

// The match's end has played the whistle.
Sequence GameController::waitLoadFullTime() {
  Show(img_whistle, true);
  co_await MatchClock::Wait(clockShared_, 2);
  Show(img_whistle, false);
  co_await MatchClock::Wait(clockShared_, 1);
  Scenes().Load("FullTime");  // the results screen settles the match
}

// A won survival stage goes straight on to the next opponent's versus screen.
Sequence GameController::NextSurvival() {
  Show(btnSetting, false);
  Show(img_whistle, true);
  co_await MatchClock::Wait(clockShared_, 2);
  Show(img_whistle, false);
  co_await MatchClock::Wait(clockShared_, 1);
  Scenes().Load("Loading");
}

void GameController::ButtonExitSaveMe() {
  Sounds().Play(Sounds().buttonClick);
  if (match_ && match_->state().saveMePending) {
    match_->AnswerSaveMe(false);
    replay_.RecordAction(sim::ReplayAction::SaveMeDeclined);
    Show(panelSaveMe, false);
    ended_ = EndMatch = true;
    SaveRecord();
  }
  Scenes().Load("FullTime");
}

void GameController::ButtonWatchAds() {
  Sounds().Play(Sounds().buttonClick);
  if (cantLoadAds) cantLoadAds->Hide();
  // The match stays frozen while the video plays; a watched one calls SaveMe.
  NewAds::Reward(NewAds::RewardType::PanelSaveMe);
}

void GameController::SaveMe() {
  if (!panelSaveMe || !panelSaveMe->activeSelf() || !match_ || !match_->state().saveMePending) return;
  match_->AnswerSaveMe(true);
  replay_.RecordAction(sim::ReplayAction::SaveMeTaken);
  --int_SaveMe;
  Show(panelSaveMe, false);
  const int lives = LivesLeft() + 1;
  Prefs().SetInt(StringUtils::life_player_survival, lives);
  if (img_life_player && lives <= img_life_player->childCount())
    if (Image* icon = img_life_player->GetChild(lives - 1)->GetComponent<Image>()) icon->color = Color::White();
}

// Online the room's match is not this device's to restart.
void GameController::RestartMatch() {
  if (!match_) return;
  match_->Restart();
  replay_.RecordAction(sim::ReplayAction::Restart);
  goals = goalsConceded = 0;
  knownScore_ = {};
  SetScoreLabels("0", "0");
  AfterSimChange();
}

// A step that gives the match up: 0-3 (the next one, while the match waits on an answer). Online
// there is no match here to give up: the room settles a player who leaves it.
void GameController::Surrender() {
  if (!match_) return;
  const sim::MatchState& s = match_->state();
  if (s.ended) return;
  if (s.goldenGoalPending || s.saveMePending)
    surrenderNext_ = true;
  else
    StepMatch(true);
  if (Survival()) {
    Prefs().SetInt(StringUtils::life_player_survival, 0);
    DimLives(0);
  }
  Show(img_whistle, true);
}

// ---- Abandoned-match flag ----

void GameController::OnPause(bool) { SetDisMatch(1); }

void GameController::OnFocus(bool) { SetDisMatch(0); }

void GameController::SetDisMatch(int value) {
  if (Menu::mode != MODE::WORLDCUP) return;
  disMatch = value;
  Prefs().SetInt("disMatch", value);
}

// ---- On the match simulation ----

void GameController::StartOnSim() {
  const uint64_t seed = uint64_t(RandomInt(0, 0x7fffffff));
  const sim::MatchConfig config =
      MatchSetup::ConfigFor(MatchChoices::FromScene(int(matchTime), goalVariant, obstacle, seed));
  match_.emplace(config);
  shownTime_ = float(config.matchSeconds);
  replay_ = {};
  replay_.config = config;
  // The first person is the player's character; a second one is player 2 of a match for two.
  int persons = 0;
  secondIndex_ = -1;
  for (size_t i = 0; i < config.players.size(); ++i) {
    if (config.players[i].kind != sim::PlayerKind::Person)
      computerIndex_ = int(i);
    else
      (persons++ == 0 ? personIndex_ : secondIndex_) = int(i);
  }
  // Both people's keys and pads play their own character (a pad plugged in now joins as player 2).
  InputMap::SetActivePlayers(twoPlayers() ? 2 : 1);
  knownScore_ = {};
  goals = goalsConceded = 0;
  SetScoreLabels("0", "0");
  Show(btnSetting, false);
  if (item && Survival()) {
    // Survival hands out a limited number of items; without one its button stays hidden.
    if (StringUtils::item_ice_survival <= 0) Show(item->GetChild(1), false);
    if (StringUtils::item_x2_survival <= 0) Show(item->GetChild(0), false);
  }
  // The ball chosen on the stadium screen.
  if (presenter.ball && SelectTeam::Instance) {
    const auto& balls = SelectTeam::Instance->sp_ball;
    const size_t index = size_t(Prefs().GetInt(StringUtils::id_ball, 0));
    if (auto* picture = presenter.ball->gameObject().GetComponent<SpriteRenderer>(); picture && index < balls.size())
      picture->sprite = balls[index].art;
  }
  AfterSimChange();
  presenter.Present(match_->state());
}

void GameController::PauseMatch(bool paused) {
  matchClock_->SetPaused(paused);
  // Online the room's match goes on while the panel is open, so the view keeps drawing it.
  if (match_) presenter.SetPaused(paused);
}

// The match's clock is the physics step. No step passes while the pause menu holds the match, nor
// while the golden goal or a save-me offer waits for its answer.
void GameController::OnPhysicsStep() {
  matchClock_->Tick();
  if (!match_ && online) ShowItemsFill();  // online the buttons follow the predicted match
  if (matchClock_->paused() || !match_ || ended_) return;
  const sim::MatchState& s = match_->state();
  if (s.ended || s.goldenGoalPending || s.saveMePending) return;
  if (!Survival() && matchTime != shownTime_) Relength();
  StepMatch(std::exchange(surrenderNext_, false));
}

void GameController::StepMatch(bool surrender) {
  const sim::MatchState& s = match_->state();
  std::vector<sim::PlayerCommand> commands(match_->config().players.size());
  if (player)
    if (AutoPlayer* pilot = player->GetComponent<AutoPlayer>()) pilot->PressFor(s, personIndex_);
  if (secondController)
    if (AutoPlayer* pilot = secondController->gameObject().GetComponent<AutoPlayer>()) pilot->PressFor(s, secondIndex_);
  if (playerController) commands[size_t(personIndex_)] = playerController->TakeCommand();
  commands[size_t(personIndex_)].surrender = surrender;
  if (twoPlayers()) {
    if (secondController) commands[size_t(secondIndex_)] = secondController->TakeCommand();
  } else {
    sim::PlayerCommand& computer = commands[size_t(computerIndex_)];
    if (!computerStandsStill) computer = sim::OpponentBrain::Decide(s, computerIndex_, match_->config());
    const sim::PlayerCommand extra = std::exchange(computerPresses, {});
    computer.jump |= extra.jump;
    computer.kick |= extra.kick;
    computer.fire |= extra.fire;
    computer.x2 |= extra.x2;
    computer.ice |= extra.ice;
  }
  match_->Step(commands);
  replay_.Record(commands);
  timeKeepBall += sim::kStep;
  presenter.PlayEvents(match_->state());
  AfterSimChange();
}

// The match's length was set from outside (a tool or a test shortening the match): the match is
// played again from its start with the new length and the same commands, so it stays a replay.
void GameController::Relength() {
  sim::MatchConfig config = match_->config();
  config.matchSeconds = std::max(1, int(matchTime));
  shownTime_ = matchTime;
  if (config.Problem()) return;
  sim::MatchSim again(config);
  for (size_t i = 0; i < replay_.steps.size(); ++i) {
    replay_.Between(i, again);
    again.Step(replay_.steps[i]);
  }
  replay_.Between(replay_.steps.size(), again);
  *match_ = std::move(again);
  replay_.config = config;
}

void GameController::AfterSimChange() {
  const sim::MatchState& s = match_->state();
  for (const sim::MatchEvent& e : s.events) {
    if (e.type == sim::EventType::KickOff && !kickedOff_) {
      kickedOff_ = true;
      Show(btnSetting, true);
    } else if (e.type == sim::EventType::GoldenGoal) {
      Show(player, false);
      Show(playerComputer, false);
      for (const CharacterRig& rig : presenter.characters) Show(rig.shadow, false);
      Show(panelGoldGoal, true);
    } else if (e.type == sim::EventType::SaveMe) {
      if (panelSaveMe && int_SaveMe > 0) {
        Show(panelSaveMe, true);
      } else {
        match_->AnswerSaveMe(false);
        replay_.RecordAction(sim::ReplayAction::SaveMeDeclined);
      }
    }
  }
  // Goals, as the profile and the survival run count them.
  const size_t mine = match_->personSide() == sim::Side::Left ? 0 : 1, theirs = 1 - mine;
  bool changed = false;
  for (; knownScore_[mine] < s.score[mine]; ++knownScore_[mine], changed = true) {
    ++goals;
    if (Survival()) AdvanceSurvivalStage();
    if (!twoPlayers()) CountLifetimeGoal();  // a friendly between two people counts nothing
  }
  for (; knownScore_[theirs] < s.score[theirs]; ++knownScore_[theirs], changed = true) {
    ++goalsConceded;
    if (Survival()) LoseSurvivalLife();
  }
  // A surrender or a restart sets the score outright.
  if (goals != s.score[mine] || goalsConceded != s.score[theirs]) {
    goals = s.score[mine];
    goalsConceded = s.score[theirs];
    knownScore_ = s.score;
    changed = true;
  }
  if (changed) UpdateScoreLabels();
  Scored = s.goalPause;
  start_game = s.started;
  isMoveBoss = s.computerMayRun;
  if (s.computerMayRun && !startedStep_) startedStep_ = s.step;
  if (Survival()) {
    SetClockLabel("---");
  } else {
    matchTime = shownTime_ = float(s.secondsLeft);
    SetClockLabel(std::to_string(s.secondsLeft));
  }
  ShowItemsFill();
  if (!s.ended || ended_) return;
  ended_ = EndMatch = true;
  SaveRecord();
  if (Survival() && goals > 0) {
    GainStageExperience();
    StartSequence(NextSurvival());
  } else {
    StartSequence(waitLoadFullTime());
  }
}

// The item buttons fill after kick-off and work once the match says the items are ready (each
// person's own buttons in a match for two).
void GameController::ShowItemsFill() {
  const sim::MatchState* st = state();
  if (!item || itemsShown_ || !st) return;
  const sim::MatchState& s = *st;
  if (s.computerMayRun && !startedStep_) startedStep_ = s.step;
  const bool ready = s.players[size_t(personIndex())].itemsReady;
  // 0.02 every 0.08 s from the moment the computer may run, as the match counts it.
  const float fill = ready ? 1.0f : startedStep_ ? std::min(0.99f, 0.02f * float((s.step - startedStep_) / 4)) : 0.0f;
  for (const ObjectRef& group : {item, secondItem}) {
    if (!group) continue;
    for (int i = 0; i < 2 && i < group->childCount(); ++i)
      if (GameObject* f = group->GetChild(i)->GetChild(0))
        if (Image* img = f->GetComponent<Image>()) img->fillAmount = fill;
  }
  if (!ready) return;
  itemsShown_ = true;
  for (const ObjectRef& group : {item, secondItem}) {
    if (!group) continue;
    for (int i = 0; i < 2 && i < group->childCount(); ++i) {
      GameObject* button = group->GetChild(i);
      if (Image* img = button->GetComponent<Image>()) img->color = Color::White();
      if (Animator* anim = button->GetComponent<Animator>()) anim->SetEnabled(true);
    }
    group->Show();
  }
}

void GameController::SaveRecord() {
  if (recordPath.empty() || !match_) return;
  replay_.Finish(*match_);
  std::string error;
  if (!replay_.Save(recordPath, &error)) WarningLog("brovanta: the match could not be recorded: " + error);
}
