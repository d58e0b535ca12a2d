/*
 * Runs the main menu: OnStart either plays the start-up loading bar or goes straight to the menu,
 * then fills in the player, coins, record and World Cup state from the stored settings. The static
 * isLoadding outlives the scene and tells the first start of a process from a return to the menu.
 * OnFrame keeps the labels in step with the settings store, so code that pays or spends coins need
 * not tell the menu. Mode buttons all go through StartMode, which sets the static mode before it
 * loads the mode's first scene.
 */
#include "app/Menu.h"

#include <algorithm>
#include <optional>

#include "ads/NewAds.h"
#include "app/GameContent.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/WorldCupRecord.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"
#include "profile/GameConstants.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

// These values repeat the initial ones in the class, so a change to either must be made in both.
static StaticReset resetMenu([] {
  Menu::instance = nullptr;
  Menu::mode = Menu::MODE::WORLDCUP;
  Menu::isLoadding = false;
  Menu::isTraining = false;
});

namespace {

// The stored head id, kept inside the catalogue so a damaged profile never reads past it.
int CurrentHead() {
  // Ids count from 1: with 46 heads, 0 becomes 1 and 99 becomes 46. SelectTeam must exist and hold
  // at least one head, because std::clamp needs a lower bound no greater than the upper.
  return std::clamp(Prefs().GetInt(SU::id_player, 1), 1, int(SelectTeam::Instance->AI_Head.size()));
}

}  // namespace

void Menu::OnCreate() {
  if (!instance) instance = this;
  // Writes the default back, so the key exists for readers that have no default of their own.
  Prefs().SetInt(SU::id_player, Prefs().GetInt(SU::id_player, 1));
}

void Menu::OnDestroy() {
  // Only the registered menu clears the pointer; another instance going away leaves it alone.
  if (instance == this) instance = nullptr;
}

void Menu::OnStart() {
  if (NewAds::ConsentMissing()) panelAdsPrefs->Show();
  time_start_loading = 0;
  img_Loadding->fillAmount = 0;
  eff_loadding->Hide();
  isTraining = false;

  SoundManager& sounds = Sounds();
  sounds.musicBG->SetClip(RandomInt(0, 1) == 0 ? sounds.music1 : sounds.music2);
  sounds.musicBG->Play();
  ApplySoundSettings();

  // A return to the menu shows at once what FinishLoading shows after the bar, but uses the
  // calendar-day test for the daily reward.
  if (isLoadding) {
    OfferDailyBonus(false);
    panelLoadScene->Hide();
    img_bg->sprite = sp_BGMenu[2];
    eff_player->Show();
    panelLoadding->Hide();
  } else {
    StartSequence(waitStartLoading());
  }

  UpdateLevelBar();
  ShowPlayer();
  ShowCoinsAndRecord();  // the first frame drawn shows them already
  // A scene left while paused can leave the game's time stopped. Other time scales are kept.
  if (Time::timeScale() == 0) Time::SetTimeScale(1);

  disMatch = Prefs().GetInt(WorldCupRecord::kDisMatch, 0);
  isMatchStage = Prefs().GetInt(WorldCupRecord::kStage, 1);
  // The stage must be read before this, since it picks the round to forfeit. Clearing the stored
  // flag afterwards books the loss once, not at every menu start. Past stage 4 a lost match also
  // ends the cup, which kWinOrLose records as 1.
  if (disMatch == 1) {
    ForfeitWorldCupMatch();
    disMatch = 0;
    Prefs().SetInt(WorldCupRecord::kDisMatch, 0);
    if (isMatchStage > 4) Prefs().SetInt(WorldCupRecord::kWinOrLose, 1);
  }
  ValueTeam = WorldCupRecord::LoadGroups(1);
  ScoreTeam = WorldCupRecord::LoadPoints();
}

void Menu::ForfeitWorldCupMatch() {
  const WorldCupRecord::KnockOutRound* round = WorldCupRecord::RoundOfStage(isMatchStage);
  if (!round) return;  // a group match was already booked as lost at its kick-off
  const WorldCupRules::Bracket sides = WorldCupRecord::LoadBracket(round->sides, round->matches, round->sideDefault);
  WorldCupRules::Bracket goals = WorldCupRecord::LoadBracket(round->goals, round->matches, 0);
  // Forfeit writes the score into goals and returns the index of the player's match; a negative
  // index means there is nothing to save.
  const int match = WorldCupRules::Forfeit(sides, goals, Prefs().GetInt(SU::value_team_player_wc));
  if (match >= 0) WorldCupRecord::SaveMatch(round->goals, goals, size_t(match));
}

void Menu::ApplySoundSettings() {
  SoundManager& sounds = Sounds();
  sounds.matchLost->Stop();
  sounds.matchWon->Stop();
  soundImg->sprite = SoundManager::SoundOn() ? soundSprite : muteSoundSprite;
  musicImg->sprite = SoundManager::MusicOn() ? musicSprite : muteMusicSprite;
  sounds.ApplyMusicSetting();
}

// The first two passes only raise the counter from 0 to 2. After that each pass adds 0.005, so the
// bar needs about 200 passes of at least 0.01 s, some 2 s in all.
Sequence Menu::waitStartLoading() {
  img_bg->sprite = sp_BGMenu[0];
  co_await Wait(0.01f);
  while (true) {
    if (time_start_loading <= 1) {
      time_start_loading += 1;
      eff_loadding->Hide();
    } else {
      eff_loadding->Show();
      // The cap makes the last step land on exactly 1, which ends the loop below.
      img_Loadding->fillAmount = std::min(1.0f, img_Loadding->fillAmount + 0.005f);
      eff_loadding->transform.localPosition = {img_Loadding->fillAmount * loadingBarWidth, 0, 0};
      if (img_Loadding->fillAmount >= 1) {
        // Set before the remaining waits, so a menu left during them does not play the bar again
        // next time.
        isLoadding = true;
        co_await Wait(0.15f);
        break;
      }
    }
    co_await Wait(0.01f);
  }
  eff_loadding->Hide();
  co_await Wait(0.25f);
  panelLoadScene->Show();
  co_await Wait(1.5f);
  FinishLoading();
}

void Menu::FinishLoading() {
  panelLoadScene->Hide();
  // This is the start-up case, so the reward is tested by elapsed time and not by calendar days.
  OfferDailyBonus(true);
  panelLoadding->Hide();
  img_bg->sprite = sp_BGMenu[2];
  eff_player->Show();
}

// Decides in order: no stored claim or an unreadable one means due, a claim dated ahead means not
// due, and otherwise a full day must have passed.
bool Menu::DailyBonusDue(bool atStartUp) {
  const std::string stored = Prefs().GetString(SU::str_time_open_daily_bonus);
  if (stored.empty()) return true;
  const std::optional<DateTime> claimed = ParseStoredTime(stored);
  if (!claimed) {
    // A damaged date must not lock the calendar for good: the next claim writes a sound one.
    DebugLog("Menu: unreadable \"time_open_daily_bonus\" \"" + stored + "\"; the daily reward is offered");
    return true;
  }
  if (*claimed > Clock().Today()) {
    // A claim dated ahead of today counts as today's, so the calendar waits one day, not until then.
    Prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(Clock().Today()));
    return false;
  }
  // For a claim stored as the 5th at 00:00, half past midnight on the 6th gives about 1.02 days,
  // so the reward is due.
  if (atStartUp) return TotalDays(Clock().Now(), *claimed) >= 1.0;
  return int(TotalDays(Clock().Today(), *claimed)) >= 1;
}

void Menu::OfferDailyBonus(bool atStartUp) {
  const bool available = DailyBonusDue(atStartUp);
  // The calendar and the mode buttons replace each other; exactly one of the two is active.
  obj_daily_bonus->SetActive(available);
  btnMenu->SetActive(!available);
}

// Passing a level takes its cost off the stored experience. With 130 gathered and 100 needed, the
// level rises by one and 30 is kept; exactly 100 also passes and leaves an empty bar. The costs
// are divisors here, so the content must not give 0.
void Menu::UpdateLevelBar() {
  SettingsStore& p = Prefs();
  const GameContent& content = GameContent::Current();
  const int level = p.GetInt(SU::level_user, 1);
  const int experience = p.GetInt(SU::kn_user, 0);
  const int needed = content.ExperienceToPass(level);
  img_level_user->fillAmount = std::clamp(float(experience) / float(needed), 0.0f, 1.0f);
  // At most one level per menu start; the rest of the experience waits for the next start.
  const int rest = experience - needed;
  if (rest >= 0) {
    p.SetInt(SU::kn_user, rest);
    p.SetInt(SU::level_user, level + 1);
    // The rest is measured against the next level's cost. If it exceeds even that, the bar shows
    // full until the next menu start.
    img_level_user->fillAmount = std::clamp(float(rest) / float(content.ExperienceToPass(level + 1)), 0.0f, 1.0f);
  }
}

void Menu::ShowPlayer() {
  const SelectTeam& cat = *SelectTeam::Instance;
  // One index serves both heads and bodies, so the two catalogue lists must keep the same order
  // and length.
  const size_t i = size_t(CurrentHead() - 1);
  const Sprite& head = cat.AI_Head[i];
  img_player->sprite = head.art;
  img_body->sprite = cat.sp_Body[i].art;
  // The shoe is drawn at random on each menu start and is not a stored choice.
  img_shoe->sprite = cat.sp_shoe[size_t(RandomInt(0, 8))].art;
  name_player->text = GameContent::DisplayName(head.name);
  RectTransform::Of(*eff_player).anchoredPosition = RectTransform::Of(img_player->gameObject()).anchoredPosition;
  img_star->sprite = cat.star[size_t(GameContent::StarGrade(head.name))].art;
}

void Menu::OnFrame() {
  ShowCoinsAndRecord();
  SettingsStore& p = Prefs();
  if (mode == MODE::WORLDCUP && isMatchStage >= 2 && isMatchStage <= 4) {
    // OutOfGroups gets the table without the points, so the table's order has to carry the
    // standings: sorting must come first.
    WorldCupRules::SortGroups(ValueTeam, ScoreTeam);
    WorldCupRecord::SaveGroups(ValueTeam);
    if (isMatchStage == 4 && WorldCupRules::OutOfGroups(ValueTeam, p.GetInt(SU::value_team_player_wc)))
      p.SetInt(WorldCupRecord::kWinOrLose, 1);
  }
}

void Menu::ShowCoinsAndRecord() {
  SettingsStore& p = Prefs();
  const std::string coins = std::to_string(p.GetInt(SU::str_money, 0));
  textMoney->text = coins;
  if (txt_money_dailygift) txt_money_dailygift->text = coins;
  // The coin panel's count follows too: a gift paid while it is open shows at once.
  if (txt_money_shop) txt_money_shop->text = coins;
  txt_level_user->text = std::to_string(p.GetInt(SU::level_user, 1));
  const int w = p.GetInt(SU::win, 0), d = p.GetInt(SU::draw, 0), l = p.GetInt(SU::lose, 0);
  txt_win->text = std::to_string(w);
  txt_draw->text = std::to_string(d);
  txt_lose->text = std::to_string(l);
  txt_win_rate->text = WinRateText(w, d, l);
}

// Whole-number division rounds down: 2 wins in 3 matches give 66%. The sums use long long because
// wins times 100 could overflow an int, and the test for no matches also prevents a division by
// zero.
std::string Menu::WinRateText(int wins, int draws, int losses) {
  const long long played = (long long)wins + draws + losses;
  if (played <= 0) return " - ";
  return std::to_string((long long)wins * 100 / played) + "%";
}

// ---- Mode buttons ----

std::string_view Menu::FirstScene(MODE m) {
  // There is no default case, so a compiler can warn when a new mode is not handled. An empty name
  // means that no menu button opens the mode.
  switch (m) {
    case MODE::WORLDCUP: return "WorldCup";
    case MODE::FRIENDMATCH: return "FriendMatch";
    case MODE::TRAINING: return "Training";
    case MODE::SIRVIVAL: return "SetupStadium";
    case MODE::LEAGUE: return "League";
    case MODE::ONLINE_MODE: return "OnlineMode";
    case MODE::CHAMPION_CUP: return "ChampionCup";
    case MODE::DAILY_CHALLENGE:   // entered from its own panel
    case MODE::FAKE_ONLINE_MODE:  // set by the online lobby
      break;
  }
  return {};
}

bool Menu::IsModeAvailable(MODE m) {
  return Scenes().IsRegistered(FirstScene(m));
}

// The checks come before the click sound, so a refused press is silent. With guarded set, an open
// daily-challenge panel blocks the press; training is the one button that passes false.
void Menu::StartMode(MODE m, bool guarded, bool advert) {
  if (guarded && obj_daily_challenge && obj_daily_challenge->activeSelf()) return;
  if (!IsModeAvailable(m)) return;  // a mode still to come: its button is shown disabled
  const std::string_view scene = FirstScene(m);
  Sounds().Play(Sounds().buttonClick);
  // A press made while an advert covers the menu is kept, and its mode opens once it closes.
  if (NewAds::InterstitialOnScreen()) {
    // The menu may be gone when this runs, so the lambda captures only the mode and works through
    // statics.
    NewAds::AfterInterstitial([m] {
      if (Scenes().activeScene() != "Menu") return;  // the player has gone elsewhere meanwhile
      mode = m;
      Scenes().Load(FirstScene(m));
    });
    return;
  }
  if (advert) NewAds::Inter(NewAds::ButtonType::ExhibitionButton);
  // The mode must be set before the load, because scene builders read it, as BuildLoaddingScene
  // does.
  mode = m;
  Scenes().Load(scene);
}

void Menu::ButtonWorldCup() { StartMode(MODE::WORLDCUP, true, true); }
void Menu::ButtonFriendMatch() { StartMode(MODE::FRIENDMATCH, true, true); }
void Menu::ButtonTraining() { StartMode(MODE::TRAINING, false, false); }
void Menu::ButtonSurvival() { StartMode(MODE::SIRVIVAL, true, false); }
void Menu::ButtonLeague() { StartMode(MODE::LEAGUE, true, true); }
void Menu::ButtonOnline() { StartMode(MODE::ONLINE_MODE, true, false); }
void Menu::ButtonChampionCup() { StartMode(MODE::CHAMPION_CUP, true, false); }

// ---- Coins, sound and music ----

void Menu::ButtonAddCoins() {
  Sounds().Play(Sounds().buttonClick);
  NewAds::Inter(NewAds::ButtonType::ExhibitionButton);
  OpenShop();
}

void Menu::ButtonOpenShop() {
  Sounds().Play(Sounds().buttonClick);
  OpenShop();
}

void Menu::OpenShop() {
  // Filled in before the panel shows, so it opens with the current count without waiting for the
  // next frame.
  txt_money_shop->text = std::to_string(Prefs().GetInt(SU::str_money, 0));
  panelShop->Show();
}

void Menu::ButtonCloseShop() {
  Sounds().Play(Sounds().buttonClick);
  panelShop->Hide();
}

// The coin display steps down while the achievement panel is open and back up when it closes.
void Menu::ButtonAchievements() {
  Sounds().Play(Sounds().buttonClick);
  // The shift is relative, so each opening needs exactly one closing to bring the display back to
  // its place.
  money->transform.localPosition.y -= 10;
  pn_achievement->Show();
}

void Menu::ButtonCloseAchievements() {
  Sounds().Play(Sounds().buttonClick);
  money->transform.localPosition.y += 10;
  pn_achievement->Hide();
  NewAds::Inter(NewAds::ButtonType::ExhibitionButton);
}

void Menu::ButtonSound() {
  Sounds().Play(Sounds().buttonClick);  // before the change: heard only when sound was on
  SoundManager::ToggleSound(*soundImg, soundSprite, muteSoundSprite);
}

void Menu::ButtonMusic() {
  SoundManager& sounds = Sounds();
  sounds.Play(sounds.buttonClick);
  // The icon serves as the on/off state, so it must hold one of the two sprite names; with another
  // picture a press changes nothing. ApplySoundSettings sets it from the stored choice at start.
  if (musicImg->sprite == musicSprite) {
    sounds.musicBG->mute = true;
    musicImg->sprite = muteMusicSprite;
    Prefs().SetInt(GameConstants::MUSIC, 0);
  } else if (musicImg->sprite == muteMusicSprite) {
    sounds.musicBG->mute = false;
    musicImg->sprite = musicSprite;
    Prefs().SetInt(GameConstants::MUSIC, 1);
  }
}
