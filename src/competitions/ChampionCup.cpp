#include "competitions/ChampionCup.h"

#include <algorithm>

#include "app/GameContent.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/StringUtils.h"

using SU = StringUtils;
using K = ChampionCup::Keys;

static StaticReset resetChampionCup([] { ChampionCup::instance = nullptr; });

namespace {

constexpr int kShoeChoices = 3;       // opponents wear one of the first three shoes
constexpr float kTieWidth = 215;      // the ladder scrolls by one tie this far
// Past the third tie the ladder opens with the current tie in the middle of its 1060-unit view
// (the cards are 200 wide, after 30 units of padding).
constexpr float kLadderLead = 30 - (1060 - 200) / 2.0f;
constexpr Vec3 kFireworkAt{0, 4, 0};

int Get(const std::string& key, int i) { return Prefs().GetInt(SU::Key(key, i), 0); }
void Set(const std::string& key, int i, int value) { Prefs().SetInt(SU::Key(key, i), value); }

// The first-leg caption: the opponent won it or it was goalless.
const char* FirstLegCaption(int aiGoals) { return aiGoals > 0 ? "Lose: " : "Draw: "; }

const char* SecondLegCaption(int playerGoals, int aiGoals) {
  if (playerGoals < aiGoals) return "Lose: ";
  return playerGoals == aiGoals ? "Draw: " : "Win: ";
}

void Click() { Sounds().Play(Sounds().buttonClick); }

}  // namespace

// ---- Between the screens ----

int ChampionCup::CurrentOpponent() {
  const int tie = std::clamp(Prefs().GetInt(K::matchChampion, 0), 0, kTies - 1);
  return std::clamp(Get(K::listAIRound, tie), 1, GameContent::kHeadCount);
}

void ChampionCup::RecordSecondLeg(int goals, int goalsConceded) {
  const int tie = Prefs().GetInt(K::matchChampion, 0);
  if (tie < 0 || tie >= kTies) return;  // no tie is being played
  Set(K::listScorePlayer_2, tie, goals);
  Set(K::listScoreAI_2, tie, goalsConceded);
  // Won or lost, the tie is over: it becomes a past tie. A lost one ends the ladder, which the
  // screen then shows lost with the offer of a new one.
  Prefs().SetInt(K::matchChampion, tie + 1);
}

bool ChampionCup::TieLost(int i) {
  if (i < 0 || i >= kTies) return false;
  return Get(K::listScorePlayer_1, i) + Get(K::listScorePlayer_2, i) < Get(K::listScoreAI_1, i) + Get(K::listScoreAI_2, i);
}

bool ChampionCup::LadderLost() {
  const int a = Prefs().GetInt(K::matchChampion, 0);
  return a > 0 && TieLost(std::min(a, kTies) - 1);
}

// ---- The screen ----

void ChampionCup::OnCreate() {
  if (!instance) instance = this;
}

void ChampionCup::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ChampionCup::SetupAIRound() {
  std::vector<int> pool(kOpponentPool.begin(), kOpponentPool.end());
  listAIRound.clear();
  for (int i = 0; i < kTies; ++i) {
    const size_t pick = size_t(RandomInt(0, int(pool.size()) - 1));
    listAIRound.push_back(pool[pick]);
    pool.erase(pool.begin() + long(pick));
  }
  for (int i = 0; i < kTies; ++i) {
    Set(K::listAIRound, i, listAIRound[size_t(i)]);
    Set(K::listScorePlayer_1, i, 0);
    Set(K::listScoreAI_1, i, RandomInt(0, 2));
  }
  Prefs().SetInt(K::prizeChampionCup, 0);
  Prefs().SetInt(K::setupRoundChampionCup, 1);
}

void ChampionCup::OnStart() {
  ShowCoins();  // the first frame drawn shows them already
  const int a = Prefs().GetInt(K::matchChampion, 0);
  const auto& shoes = SelectTeam::Instance->sp_shoe;
  for (Tie& tie : ties) tie.shoe_AI->sprite = shoes[size_t(RandomInt(0, kShoeChoices - 1))].art;
  if (Prefs().GetInt(K::setupRoundChampionCup, 0) == 0) SetupAIRound();
  listAIRound.clear();
  for (int i = 0; i < kTies; ++i) listAIRound.push_back(std::clamp(Get(K::listAIRound, i), 1, GameContent::kHeadCount));

  // A finished ladder shows every tie as played; a lost tie ends it, and the ties after it stay
  // covered.
  const bool lost = LadderLost();
  for (int i = 0; i < kTies; ++i) ShowTie(i, a, lost);
  panelRenew->SetActive(lost);
  if (lost) btnStart->Hide();
  if (a > 2) {
    content->Arrange();
    content->SetScrollOffset(kTieWidth * float(std::min(a, kTies - 1)) + kLadderLead);
  }
  if (a >= kTies && !lost) {
    btnStart->Hide();
    for (int i = 0; i < kTies; ++i) {
      const int player = Get(K::listScorePlayer_1, i) + Get(K::listScorePlayer_2, i);
      const int ai = Get(K::listScoreAI_1, i) + Get(K::listScoreAI_2, i);
      if (ai < player) {
        panelCup->Show();
        StartSequence(GetEffectFireword());
      }
    }
    // A ladder finished on draws alone has no cup: it can only start again.
    if (!panelCup->activeSelf()) panelRenew->Show();
  }
  // Marker i stands before tie i (the last one for the cup): a tick once the ties before it are
  // won, the ball where the player stands, a cross after a lost tie, a lock ahead.
  for (int i = 0; i < kMarkers; ++i) {
    Image& marker = *img_target[size_t(i)];
    marker.sprite = sp_target[i <= a ? 1 : 0];
    if (i == a && !sp_target_current.empty()) marker.sprite = lost ? sp_target_lost : sp_target_current;
    if (i == a && a >= kTies && !lost) marker.sprite = sp_target[1];
  }
}

void ChampionCup::ShowTie(int i, int current, bool ladderLost) {
  Tie& t = ties[size_t(i)];
  const SelectTeam& cat = *SelectTeam::Instance;
  const size_t head = size_t(listAIRound[size_t(i)] - 1);
  t.head_AI->sprite = cat.AI_Head[head].art;
  t.body_AI->sprite = cat.sp_Body[head].art;
  const int ai1 = Get(K::listScoreAI_1, i), player1 = Get(K::listScorePlayer_1, i);
  t.textScoreAI_1->text = std::to_string(ai1);
  t.textScorePlayer_1->text = std::to_string(player1);

  const bool past = i < current, future = i > current || (ladderLost && i >= current);
  t.hidePlayer->SetActive(future);
  t.listGameobjectAI->SetActive(!future);
  t.textScoreAI_1->gameObject().SetActive(!future);
  t.textScorePlayer_1->gameObject().SetActive(!future);
  t.textLose1->gameObject().SetActive(!future);
  // The tie still to play shows its first leg as what it is, a leg the ladder handed over.
  t.textLose1->text = past ? FirstLegCaption(ai1) : "1ST LEG";
  if (!past) {
    for (Label* l : {t.winOrLose, t.textScoreAI_2, t.textScorePlayer_2, t.textTotalAI, t.textTotalPlayer, t.dauGach})
      l->text.clear();
    return;
  }
  const int ai2 = Get(K::listScoreAI_2, i), player2 = Get(K::listScorePlayer_2, i);
  t.textScoreAI_2->text = std::to_string(ai2);
  t.textScorePlayer_2->text = std::to_string(player2);
  t.textTotalAI->text = std::to_string(ai1 + ai2);
  t.textTotalPlayer->text = std::to_string(player1 + player2);
  t.winOrLose->text = SecondLegCaption(player2, ai2);
  t.dauGach->text = "-";
}

void ChampionCup::OnFrame() { ShowCoins(); }

void ChampionCup::ShowCoins() { txt_Money->text = std::to_string(Prefs().GetInt(SU::str_money, 0)); }

// ---- Controls ----

void ChampionCup::ButtonStart() {
  Click();
  if (Prefs().GetInt(K::matchChampion, 0) >= kTies || LadderLost()) return;
  Scenes().Load("SetupStadium");
}

void ChampionCup::ButtonBack() {
  Click();
  Scenes().Load("Menu");
}

void ChampionCup::ButtonRenew() {
  Click();
  panelRenew->Hide();
  Prefs().SetInt(K::setupRoundChampionCup, 0);
  Prefs().SetInt(K::matchChampion, 0);
  Scenes().Load("ChampionCup");
}

// The cup's prize, once per won ladder; then the player may start the next ladder.
void ChampionCup::ButtonGetPrize() {
  Click();
  SettingsStore& p = Prefs();
  if (p.GetInt(K::matchChampion, 0) >= kTies && p.GetInt(K::prizeChampionCup, 0) == 0) {
    p.SetInt(K::prizeChampionCup, 1);
    Coins::Add(GameContent::Current().champion_cup_prize);
  }
  panelCup->Hide();
  panelRenew->Show();
}

Sequence ChampionCup::GetEffectFireword() {
  co_await Wait(0.25f);
  Spawn(effect_Fireword, kFireworkAt);
}
