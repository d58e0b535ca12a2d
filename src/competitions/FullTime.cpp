#include "competitions/FullTime.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/NewAds.h"
#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/ChampionCup.h"
#include "competitions/DailyChallenge.h"
#include "competitions/FriendMatchController.h"
#include "competitions/WorldCupRecord.h"
#include "competitions/LeagueController.h"
#include "competitions/SetupStatium.h"
#include "match/GameController.h"
#include "online/RoomController.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/StringUtils.h"
#include "profile/menuRate.h"

using SU = StringUtils;
using MODE = Menu::MODE;

static StaticReset resetFullTime([] {
  FullTime::instance = nullptr;
  FullTime::fakeOfflineReward = 0;
  FullTime::hasLeftOnline = false;
  FullTime::stakeRefunded = false;
  FullTime::online_player_left_name.clear();
  FullTime::online_player_left_name1.clear();
  FullTime::online_player_right_name.clear();
  FullTime::online_player_right_name1.clear();
  FullTime::online_player_left_head = 0;
  FullTime::online_player_right_head = 0;
});

namespace {

// Achievement flags are raised once; presenting and paying them is the achievements panel's job.
void SetAchievement(int id) {
  const std::string key = SU::Key(SU::str_is_achievement, id);
  if (Prefs().GetInt(key) == 0) Prefs().SetInt(key, 1);
}

// Counters stop at the top of the int range rather than wrap.
int Increment(const std::string& key, int by = 1) {
  const int value = Coins::SaturatingAdd(Prefs().GetInt(key), by);
  Prefs().SetInt(key, value);
  return value;
}

// A head id kept inside the catalogue, so a damaged profile never reads past it.
int HeadInRange(int id) { return std::clamp(id, 1, int(SelectTeam::Instance->AI_Head.size())); }

// The heads of the finished match as each mode records them: {player, opponent}.
std::pair<int, int> MatchHeads() {
  const SettingsStore& p = Prefs();
  switch (Menu::mode) {
    case MODE::WORLDCUP: return {p.GetInt(SU::value_team_player_wc), p.GetInt(SU::value_team_ai_wc)};
    case MODE::SIRVIVAL: {
      const auto& list = SelectTeam::lst_id_ai;
      const int stage = std::clamp(p.GetInt(SU::match_survival), 0, int(list.size()) - 1);
      return {p.GetInt(SU::id_player), list.empty() ? 1 : list[size_t(stage)]};
    }
    case MODE::LEAGUE: return {p.GetInt(SU::id_player), p.GetInt(SU::str_value_team_ai_league)};
    case MODE::DAILY_CHALLENGE:
      return {p.GetInt(SU::id_player), p.GetInt(SU::str_nunber_daily_challenge) - 1};
    case MODE::FAKE_ONLINE_MODE: return {Loadding::teamPlayer, Loadding::teamAI};
    case MODE::CHAMPION_CUP: return {p.GetInt(SU::id_player), ChampionCup::CurrentOpponent()};
    default:
      return {p.GetInt(SU::id_player), p.GetInt(FriendMatchController::TwoPlayerMatch() ? SU::id_player2
                                                                                        : SU::value_team_ai_friendmatch)};
  }
}

}  // namespace

int FullTime::WinReward(int teamAI, int teamPlayer) {
  return std::max(kWinReward, kWinReward + kWinRewardPerRank * (teamAI - teamPlayer));
}

void FullTime::OnCreate() {
  if (!instance) instance = this;
}

void FullTime::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FullTime::OnStart() {
  ShowResult();
  ShowCoins();  // what the result paid, from the first frame drawn
}

void FullTime::ShowResult() {
  // Online the match is settled by Continue alone, so the other way out is hidden.
  if (Menu::mode == MODE::ONLINE_MODE) buttonHome->Hide();
  SoundManager& sounds = Sounds();
  if (SoundManager::MusicOn()) {
    sounds.musicMatch->Stop();
    sounds.musicBG->mute = true;
  }
  OfferRating();
  if (FriendMatchController::TwoPlayerMatch()) {
    ShowFriendly();
    return;
  }
  SetMatchAchievements();
  PlayResultAndCountOpponent();

  const auto& stadiums = SelectTeam::Instance->sp_Stadiums;
  const int stadiumIndex = std::clamp(Prefs().GetInt(SU::id_stadium), 0, int(stadiums.size()) - 1);
  stadium->sprite = stadiums[size_t(stadiumIndex)].art;
  isMatchStage = Prefs().GetInt("isStage1", 1);
  if (Menu::mode == MODE::SIRVIVAL) ShowSurvivalRun();

  if (Menu::mode == MODE::WORLDCUP) SetupWinOrLoseWC();
  // The online result is settled on Continue instead.
  if (Menu::mode == MODE::ONLINE_MODE) {
    ShowOnlineResult();
    return;
  }
  ShowSides();
  SetupScoreStage();
  if (Menu::mode == MODE::CHAMPION_CUP) ChampionCup::RecordSecondLeg(GameController::goals, GameController::goalsConceded);
}

// A survival run ends here: it is paid from its own control, and until then the ways back are
// hidden so the run cannot be left unpaid, and the double reward waits for the run's coins.
void FullTime::ShowSurvivalRun() {
  obj_result->Show();
  obj_survival->Show();
  txt_survival_stages->text = "STAGES CLEARED: " + std::to_string(Prefs().GetInt(SU::match_survival));
  // A survival stage has no clock: the run's count takes the place of the full-time caption.
  if (txt_full_time) txt_full_time->Hide();
  txt_survival_stages->gameObject().Show();
  btn_collect_survival->Show();
  btn_replay->Hide();
  btn_continue_survival->Hide();
  buttonHome->Hide();
  btn_continue->Hide();
  btnx2->Hide();
}

// A friendly between two people on this device settles nothing: no coins, no win, draw or loss,
// no experience and no achievement. It shows the score and which side won (player 1 plays on
// the left, player 2 on the right).
void FullTime::ShowFriendly() {
  Sounds().Play(Sounds().matchWon);
  const auto& stadiums = SelectTeam::Instance->sp_Stadiums;
  stadium->sprite = stadiums[size_t(std::clamp(Prefs().GetInt(SU::id_stadium), 0, int(stadiums.size()) - 1))].art;
  ShowSides();
  const int left = GameController::goals, right = GameController::goalsConceded;
  txt_friendly_result->text = left > right ? "LEFT WINS - PLAYER 1" : right > left ? "RIGHT WINS - PLAYER 2" : "DRAW";
  txt_friendly_result->gameObject().Show();
  txt_friendly_note->gameObject().Show();
  img_Result->gameObject().Hide();
  objMoneyMatch->Hide();
  btnx2->Hide();
  amountMoneyMatch = 0;
}

// Every visit is counted; while the player has not rated, the prompt opens on the 4th, 14th, 16th
// and 18th visit.
void FullTime::OfferRating() {
  const int visits = Increment(SU::str_show_rate);
  if (Prefs().GetInt(menuRate::kRateOk, 0) != 0 || visits % (visits / 3 + 3) != 0) return;
  menuRate::instance->panelRate->Show();
  obj_result->Hide();
}

void FullTime::SetMatchAchievements() {
  const int goals = GameController::goals;
  if (GameController::goalsConceded == 0) {
    const int cleanSheets = Prefs().GetInt(SU::str_keep_goal);
    Prefs().SetInt(SU::str_keep_goal, Coins::SaturatingAdd(cleanSheets, 1));
    // The 1st, 5th, 10th and 15th match without a conceded goal.
    switch (cleanSheets) {
      case 0: SetAchievement(21); break;
      case 4: SetAchievement(22); break;
      case 9: SetAchievement(23); break;
      case 14: SetAchievement(24); break;
      default: break;
    }
  }
  if (goals > 4) SetAchievement(25);
  if (goals > 9) SetAchievement(26);
  if (goals > 14) SetAchievement(27);
}

void FullTime::PlayResultAndCountOpponent() {
  SoundManager& sounds = Sounds();
  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  if (goals < conceded) {
    sounds.Play(sounds.matchLost);
    return;
  }
  if (goals == conceded) {
    sounds.Play(sounds.matchWon);
    return;
  }
  const SelectTeam& cat = *SelectTeam::Instance;
  const int voice = HeadInRange(Prefs().GetInt(SU::id_player));
  sounds.PlayClip(sounds.playerClick, cat.allPlayerAudios[size_t(voice - 1)]);
  sounds.Play(sounds.matchWon);

  const int opponent = Loadding::teamAI;
  const std::string key = SU::Key(SU::str_win_ai, opponent - 1);
  const int before = Prefs().GetInt(key);
  Prefs().SetInt(key, Coins::SaturatingAdd(before, 1));

  bool beatenEveryHead = true;
  for (int i = 0; i < GameContent::kHeadCount; ++i)
    beatenEveryHead = beatenEveryHead && Prefs().GetInt(SU::Key(SU::str_win_ai, i)) >= 1;
  if (beatenEveryHead) SetAchievement(34);

  // The first and the fifth win against three named heads.
  struct Rival {
    int head, firstWin, fifthWin;
  };
  for (const Rival& r : {Rival{29, 28, 29}, Rival{30, 30, 31}, Rival{45, 32, 33}}) {
    if (opponent != r.head) continue;
    if (before == 0) SetAchievement(r.firstWin);
    if (before == 4) SetAchievement(r.fifthWin);
  }
}

void FullTime::ShowSides() {
  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  const auto [player, opponent] = MatchHeads();
  if (Loadding::leftOrRight == 0) {
    text_resultGoal->text = std::to_string(conceded) + " - " + std::to_string(goals);
    ShowSide(opponent, text_TeamNameLeft, head_Left, body_Left);
    ShowSide(player, text_TeamNameRight, head_Right, body_Right);
  } else {
    text_resultGoal->text = std::to_string(goals) + " - " + std::to_string(conceded);
    ShowSide(player, text_TeamNameLeft, head_Left, body_Left);
    ShowSide(opponent, text_TeamNameRight, head_Right, body_Right);
  }
  if (Menu::mode == MODE::FAKE_ONLINE_MODE)
    text_AmoutMoneyMatch->text = std::to_string(2 * fakeOfflineReward);
}

void FullTime::ShowSide(int headId, Label* name, Image* head, Image* body) {
  const SelectTeam& cat = *SelectTeam::Instance;
  const size_t i = size_t(HeadInRange(headId) - 1);
  name->text = GameContent::DisplayName(cat.AI_Head[i].name);
  head->sprite = cat.AI_Head[i].art;
  body->sprite = cat.sp_Body[i].art;
}

void FullTime::SetupScoreStage() {
  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  const bool fakeOnline = Menu::mode == MODE::FAKE_ONLINE_MODE;
  const bool dailyChallenge = Menu::mode == MODE::DAILY_CHALLENGE;  // the stake comes back doubled or as it was
  if (goals > conceded) {
    const int wins = Increment(SU::win);
    if (wins >= 1) SetAchievement(5);
    if (wins >= 10) SetAchievement(6);
    if (wins >= 50) SetAchievement(7);
    if (wins >= 100) SetAchievement(8);
    Increment(SU::kn_user, RandomInt(3, 5));
    amountMoneyMatch = dailyChallenge ? 2 * DailyChallenge::reward_daily_challenge
                                      : WinReward(Loadding::teamAI, Loadding::teamPlayer);
    if (Menu::mode == MODE::LEAGUE) LeagueController::Progression();
    if (Menu::mode == MODE::WORLDCUP && isMatchStage <= 4) AdjustGroupPoints(3, 3);
    if (Menu::mode == MODE::WORLDCUP && isMatchStage == 8) {
      Prefs().SetInt(WorldCupRecord::kChampion, 1);
      SetAchievement(17);
    }
    ShowBanner(sp_YouWin);
    // The voice clip and the win jingle already sounded on entry.
  } else if (goals == conceded) {
    Increment(SU::kn_user);
    Increment(SU::draw);
    amountMoneyMatch = dailyChallenge ? DailyChallenge::reward_daily_challenge : fakeOnline ? 0 : kDrawReward;
    if (Menu::mode == MODE::WORLDCUP && isMatchStage <= 4) AdjustGroupPoints(1, 2);
    ShowBanner(sp_YouDraw);
  } else {
    Increment(SU::lose);
    if (Menu::mode == MODE::WORLDCUP && isMatchStage >= 5 && isMatchStage <= 8)
      Prefs().SetInt(WorldCupRecord::kWinOrLose, 1);
    amountMoneyMatch = 0;
    ShowBanner(sp_YouLose);
  }
  // After a pretend online win the label keeps showing the stake's reward.
  if (!(fakeOnline && goals > conceded)) text_AmoutMoneyMatch->text = std::to_string(amountMoneyMatch);
  Coins::Add(amountMoneyMatch);
  // Twice nothing is nothing: no video is offered on a match that paid no coins.
  if (amountMoneyMatch <= 0) btnx2->Hide();
  GainUserLevel();
}

void FullTime::ShowBanner(const std::vector<std::string>& pictures) {
  img_Result->sprite = pictures[size_t(RandomInt(0, int(pictures.size()) - 1))];
}

// One level at most per match; the surplus stays towards the next. Levels past the end of the
// experience table need as much as its last entry.
void FullTime::GainUserLevel() {
  SettingsStore& p = Prefs();
  const int level = p.GetInt(SU::level_user, 1);
  const int needed = GameContent::Current().ExperienceToPass(level);
  const int experience = p.GetInt(SU::kn_user);
  if (experience < needed) return;
  p.SetInt(SU::kn_user, experience - needed);
  p.SetInt(SU::level_user, level + 1);
}

void FullTime::ShowCoins() {
  money->text = std::to_string(Prefs().GetInt(SU::str_money));
  // The coin display's icon gives way to the rate prompt while it is open.
  money->transform().parent()->transform.GetChild(0)->SetActive(!menuRate::instance->panelRate->activeSelf());
}

void FullTime::OnFrame() {
  // Online the amount is what a win pays: twice the stake the room was played for.
  if (Menu::mode == MODE::ONLINE_MODE && !hasLeftOnline) {
    amountMoneyMatch = Coins::SaturatingAdd(online_.roomCost, online_.roomCost);
    text_AmoutMoneyMatch->text = std::to_string(amountMoneyMatch);
  }
  ShowCoins();
  // A desktop shortcut: space plays the same match again — only where a match stands on its own.
  // Elsewhere a replay would pay a daily-challenge stake again without a new bet, or count a
  // tournament match (World Cup stage, cup leg, survival stage) twice.
  const bool standsAlone = Menu::mode == MODE::FRIENDMATCH || Menu::mode == MODE::LEAGUE;
  if (standsAlone && Input::GetKeyDown(Key::Space)) Scenes().Load("Game");
  if (Menu::mode == MODE::WORLDCUP && isMatchStage <= 4) {
    ListSortScore();
    if (isMatchStage == 4 && WorldCupRules::OutOfGroups(ValueTeam, teamPlayer))
      Prefs().SetInt(WorldCupRecord::kWinOrLose, 1);
  }
}

// ---- The World Cup ----

// Records the player's knock-out result under the goals of the stage just played.
void FullTime::SetupWinOrLoseWC() {
  teamPlayer = Prefs().GetInt(SU::value_team_player_wc);
  ValueTeam = WorldCupRecord::LoadGroups(0);
  ScoreTeam = WorldCupRecord::LoadPoints();
  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  if (const WorldCupRecord::KnockOutRound* round = WorldCupRecord::RoundOfStage(isMatchStage)) {
    const WorldCupRules::Bracket sides = WorldCupRecord::SidesOfRound(*round);
    WorldCupRules::Bracket result = WorldCupRecord::LoadBracket(round->goals, round->matches, 0);
    for (size_t m = 0; m < sides[0].size(); ++m) {
      if (sides[0][m] != teamPlayer && sides[1][m] != teamPlayer) continue;
      const size_t own = sides[0][m] == teamPlayer ? 0 : 1;
      result[own][m] = goals;
      result[1 - own][m] = conceded;
      WorldCupRecord::SaveMatch(round->goals, result, m);
      break;
    }
  } else if (isMatchStage == 8) {
    const bool first = Prefs().GetInt(SU::Key(WorldCupRecord::kFinalists, 0)) == teamPlayer;
    Prefs().SetInt(WorldCupRecord::kFinalGoals + "0", first ? goals : conceded);
    Prefs().SetInt(WorldCupRecord::kFinalGoals + "1", first ? conceded : goals);
  }
}

// A group match's points: the opponent's win booked at kick-off is taken back as far as the
// result allows.
void FullTime::AdjustGroupPoints(int playerGain, int opponentLoss) {
  const int opponent = Prefs().GetInt(SU::value_team_ai_wc);
  ScoreTeam.Add(teamPlayer, playerGain);
  ScoreTeam.Add(opponent, -opponentLoss);
  WorldCupRecord::SavePoints(teamPlayer, ScoreTeam);
  WorldCupRecord::SavePoints(opponent, ScoreTeam);
}

void FullTime::ListSortScore() {
  WorldCupRules::SortGroups(ValueTeam, ScoreTeam);
  WorldCupRecord::SaveGroups(ValueTeam);
}

void FullTime::ButtonHome() {
  NewAds::Inter(NewAds::ButtonType::OneTimeAdsButton);
  Scenes().Load("Menu");
}

void FullTime::ButtonX2Money() {
  Sounds().Play(Sounds().buttonClick);
  NewAds::Reward(NewAds::RewardType::DoubleMatchReward);
}

void FullTime::ButtonNoContinueSurvival() {
  SettingsStore& p = Prefs();
  Sounds().Play(Sounds().buttonClick);
  amountMoneyMatch = kSurvivalReward + kSurvivalRewardPerStage * p.GetInt(SU::match_survival);
  text_AmoutMoneyMatch->text = std::to_string(amountMoneyMatch);
  Coins::Add(amountMoneyMatch);
  SetupStatium::SetUpSurvivalRun();
  obj_result->Show();
  btn_collect_survival->Hide();
  btn_replay->Show();
  btn_continue_survival->Show();
  buttonHome->Show();
  btnx2->Show();
}

void FullTime::ButtonReplay() {
  Sounds().Play(Sounds().buttonClick);
  Scenes().Load("Loading");
}

void FullTime::ButtonYesContinueSurvival() {
  Sounds().Play(Sounds().buttonClick);
  Scenes().Load("SetupStadium");
}

void FullTime::ButtonContinious() {
  Sounds().Play(Sounds().buttonClick);
  // A second press before the menu has loaded must not pay the match again.
  if (settled_) return;
  settled_ = true;
  if (Menu::mode == MODE::ONLINE_MODE) SettleOnline();
  if (Menu::mode == MODE::FAKE_ONLINE_MODE && GameController::goals > GameController::goalsConceded)
    Coins::Add(Coins::SaturatingAdd(fakeOfflineReward, fakeOfflineReward));
  hasLeftOnline = false;
  stakeRefunded = false;
  online_player_left_name.clear();
  online_player_left_name1.clear();
  online_player_right_name.clear();
  online_player_right_name1.clear();
  Scenes().Load(Menu::mode == MODE::CHAMPION_CUP ? "ChampionCup" : "Menu");
}

// ---- Online ----

FullTime::OnlineOutcome FullTime::OutcomeForSide(int side, int leftGoals, int rightGoals, bool leftSurrender,
                                                 bool rightSurrender) {
  const bool leftWins = leftGoals > rightGoals || rightSurrender;
  const bool rightWins = rightGoals > leftGoals || leftSurrender;
  if (leftGoals == rightGoals && !leftSurrender && !rightSurrender) return OnlineOutcome::Draw;
  const bool won = side == 0 ? leftWins : rightWins;
  return won ? OnlineOutcome::Win : OnlineOutcome::Lose;
}

FullTime::OnlineResult FullTime::ReadOnlineResult() {
  OnlineResult r;
  RoomController& rooms = RoomController::EnsureInScene();
  if (!rooms.HasJoinedRoom() || !RoomController::currentPlayer) {
    const bool left = Loadding::leftOrRight == 1;
    const int goals = GameController::goals, conceded = GameController::goalsConceded;
    r.leftGoals = left ? goals : conceded;
    r.rightGoals = left ? conceded : goals;
    r.outcome = goals > conceded ? OnlineOutcome::Win : goals == conceded ? OnlineOutcome::Draw : OnlineOutcome::Lose;
    return r;
  }
  r.leftGoals = rooms.GetLeftGoals();
  r.rightGoals = rooms.GetRightGoals();
  r.roomCost = std::max(0, rooms.GetRoomCost());
  int side = int(RoomController::currentPlayer->side);
  for (const NetworkPlayer& p : rooms.GetNetworkPlayers())
    if (p.playerID == RoomController::currentPlayer->playerID) side = int(p.side);
  r.outcome = OutcomeForSide(side, r.leftGoals, r.rightGoals, rooms.IsLeftSurrender(), rooms.IsRightSurrender());
  return r;
}

// The result is read once, here: a player who leaves the room afterwards makes their side read as
// given up, which must not turn the other side's finished loss into a win.
void FullTime::ShowOnlineResult() {
  online_ = ReadOnlineResult();
  // A stake the match already gave back is not paid a second time.
  if (stakeRefunded) online_.roomCost = 0;
  btnx2->Hide();  // the double reward is not offered online
  if (hasLeftOnline) {
    text_resultGoal->text = "YOU QUIT THE GAME !";
  } else {
    text_AmoutMoneyMatch->text = std::to_string(Coins::SaturatingAdd(online_.roomCost, online_.roomCost));
    text_resultGoal->text = std::to_string(online_.leftGoals) + " - " + std::to_string(online_.rightGoals);
  }
  const std::vector<std::string>& banner =
      online_.outcome == OnlineOutcome::Win ? sp_YouWin : online_.outcome == OnlineOutcome::Lose ? sp_YouLose : sp_YouDraw;
  if (!banner.empty()) img_Result->sprite = banner.front();
  if (online_.outcome != OnlineOutcome::Win || stakeRefunded) objMoneyMatch->Hide();

  ShowOnlineSide(online_player_left_name, online_player_left_head, text_TeamNameLeft, head_Left, body_Left);
  ShowOnlineSide(online_player_right_name, online_player_right_head, text_TeamNameRight, head_Right, body_Right);
  const bool fourPlayers = !online_player_left_name1.empty() || !online_player_right_name1.empty() ||
                           RoomController::EnsureInScene().GetNetworkPlayers().size() == 4;
  if (secondPlayerLeft && secondPlayerRight && fourPlayers) {
    secondPlayerLeft->Show();
    secondPlayerRight->Show();
    secondPlayerLeftText->text = online_player_left_name1;
    secondPlayerRightText->text = online_player_right_name1;
  }

  if (hasLeftOnline) {
    if (!sp_YouLose.empty()) img_Result->sprite = sp_YouLose.front();
    objMoneyMatch->Hide();
    RoomController::EnsureInScene().Disconnect();
  }
}

void FullTime::ShowOnlineSide(const std::string& name, int headId, Label* label, Image* head, Image* body) {
  const SelectTeam& cat = *SelectTeam::Instance;
  const size_t i = size_t(HeadInRange(headId) - 1);
  label->text = name;
  head->sprite = cat.AI_Head[i].art;
  body->sprite = cat.sp_Body[i].art;
}

// Pays the room's stake back by the result read on entry: twice for a win, once for a draw,
// nothing for a loss. The coins and the count change in the same frame, so the profile saves them
// together.
void FullTime::SettleOnline() {
  if (!hasLeftOnline) {
    switch (online_.outcome) {
      case OnlineOutcome::Draw:
        Coins::Add(online_.roomCost);
        Increment(SU::draw);
        break;
      case OnlineOutcome::Win:
        Coins::Add(Coins::SaturatingAdd(online_.roomCost, online_.roomCost));
        Increment(SU::win);
        break;
      case OnlineOutcome::Lose: Increment(SU::lose); break;
    }
  }
  RoomController::EnsureInScene().Disconnect();
}
