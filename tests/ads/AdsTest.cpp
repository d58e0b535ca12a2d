// Adverts: the interstitial pacing of each button kind, the after-ad gate, the rewarded videos and
// what they pay, the consent panel, adverts that cannot be shown, and the second network's units.
// The house-advert provider stands in for the outside networks and is driven by its own controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/InterstitialAdUnit.h"
#include "ads/NewAds.h"
#include "ads/RewardedAdUnit.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "engine/HouseAdProvider.h"
#include "engine/HouseAdvert.h"
#include "match/GameController.h"
#include "match/UIManager.h"
#include "platform/Advertising.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;
using ButtonType = NewAds::ButtonType;
using RewardType = NewAds::RewardType;

constexpr float kVideo = HouseAdvert::kVideoLength + 0.2f;

class AdsTest : public ::testing::Test {
 protected:
  GameDriver game;

  bool AdvertOpen() const { return HouseAdvert::IsOpen(); }
  int Coins() const { return game.prefs().GetInt(SU::str_money); }

  // The menu after its start-up screen, with the panels it opens by itself put away.
  void OpenMenu() {
    Menu::isLoadding = true;
    game.Load("Menu");
    game.RunFrames(2);
    for (const char* panel : {"obj_daily_bonus", "obj_daily_challenge"})
      if (GameObject* obj = game.Find(panel)) obj->Hide();
  }

  // The results screen of a won friend match paying 540 coins.
  void OpenResults(int goals = 3, int conceded = 1) {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = 1;
    Loadding::teamPlayer = 2;
    Loadding::teamAI = 10;
    game.prefs().SetInt(SU::id_player, 2);
    game.prefs().SetInt(SU::value_team_ai_friendmatch, 10);
    game.prefs().SetInt(SU::str_show_rate, 100);  // keep the rate prompt away
    GameController::goals = goals;
    GameController::goalsConceded = conceded;
    game.Load("FullTime");
    game.RunFrames(2);
  }

  void OpenMatch() {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    game.prefs().SetInt(SU::id_player, 3);
    game.prefs().SetInt(SU::value_team_ai_friendmatch, 7);
    game.Load("Game");
    game.RunFrames(2);
  }
};

TEST_F(AdsTest, EachKindShowsInterstitialsAtItsOwnPace) {
  struct Case {
    ButtonType type;
    const char* shows;  // presses 1..7: '+' shows an interstitial, '.' only counts
  } cases[] = {
      {ButtonType::ExhibitionButton, "..+..+."},
      {ButtonType::CoinShopButton, "..+..+."},
      {ButtonType::OneTimeAdsButton, "+++++++"},
  };
  OpenMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    NewAds::buttonShopPresses = NewAds::exhibitionButtonPresses = 0;
    std::string seen;
    for (int press = 0; press < 7; ++press) {
      NewAds::instance->ShowInterAds(c.type);
      seen += AdvertOpen() ? '+' : '.';
      game.CloseAdvert();
    }
    EXPECT_EQ(seen, c.shows);
  }
}

TEST_F(AdsTest, AOneTimePressRestartsTheShopCount) {
  OpenMenu();
  NewAds& ads = *NewAds::instance;
  ads.ShowInterAds(ButtonType::CoinShopButton);
  ads.ShowInterAds(ButtonType::CoinShopButton);
  ads.ShowInterAds(ButtonType::OneTimeAdsButton);
  EXPECT_TRUE(game.CloseAdvert());
  // The exhibition count is a counter of its own and is left alone.
  ads.ShowInterAds(ButtonType::ExhibitionButton);
  ads.ShowInterAds(ButtonType::ExhibitionButton);
  ads.ShowInterAds(ButtonType::OneTimeAdsButton);
  EXPECT_TRUE(game.CloseAdvert());
  EXPECT_EQ(NewAds::exhibitionButtonPresses, 2);
  // Three more settings presses for the next shop advert.
  ads.ShowInterAds(ButtonType::CoinShopButton);
  ads.ShowInterAds(ButtonType::CoinShopButton);
  EXPECT_FALSE(AdvertOpen());
  ads.ShowInterAds(ButtonType::CoinShopButton);
  EXPECT_TRUE(AdvertOpen());
}

TEST_F(AdsTest, TheButtonsOfTheScreensAskForTheirKind) {
  // The menu's add-coins button counts as an exhibition press.
  OpenMenu();
  for (int press = 1; press <= 3; ++press) {
    ASSERT_TRUE(game.Tap("btn_add_coins"));
    game.RunFrames(1);
    EXPECT_EQ(AdvertOpen(), press == 3) << "press " << press;
    Menu::instance->panelShop->Hide();
  }
  ASSERT_TRUE(game.CloseAdvert());

  // The results screen's home button always shows one, and it stays over the menu it loads.
  OpenResults();
  ASSERT_TRUE(game.Tap("btn_home"));
  game.RunFrames(2);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_TRUE(AdvertOpen());
  ASSERT_TRUE(game.CloseAdvert());

  // In a match, every third pause; the advert runs on real time while the match stands still.
  OpenMatch();
  game.RunFor(5);  // the kick-off countdown, after which the pause button shows
  for (int press = 1; press <= 3; ++press) {
    ASSERT_TRUE(game.Tap("btnSetting"));
    game.RunFrames(1);
    EXPECT_EQ(AdvertOpen(), press == 3) << "press " << press;
    if (press < 3) {
      ASSERT_TRUE(game.Tap("btn_Resume"));
    }
  }
  EXPECT_TRUE(GameController::Instance->MatchPaused());
  EXPECT_TRUE(game.CloseAdvert());
  EXPECT_FALSE(AdvertOpen());
  EXPECT_TRUE(UIManager::Instance->panelSetting->activeSelf());
  EXPECT_TRUE(GameController::Instance->MatchPaused());  // still paused under the panel
}

TEST_F(AdsTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  OpenMenu();
  NewAds::instance->ShowInterAds(ButtonType::OneTimeAdsButton);
  game.RunFrames(1);
  EXPECT_EQ(game.LabelText("btn_close_ad"), "3");
  ASSERT_TRUE(game.Tap("btn_close_ad"));
  game.RunFor(HouseAdvert::kCloseDelay - 0.5f);
  EXPECT_TRUE(AdvertOpen());
  // The menu below takes no taps while it is up.
  ASSERT_TRUE(game.Tap("btn_add_coins"));
  EXPECT_FALSE(Menu::instance->panelShop->activeSelf());
  game.RunFor(0.6f);
  ASSERT_TRUE(game.Tap("btn_close_ad"));
  game.RunFrames(1);
  EXPECT_FALSE(AdvertOpen());
}

TEST_F(AdsTest, TheFirstGateCallOnlyResetsItAndWithinFortySecondsTheContinuationRuns) {
  struct Case {
    int secondsLater;  // between the first and the second call
    bool continues;
  } cases[] = {{0, true}, {39, true}, {40, true}, {41, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLater);
    OpenMatch();
    AdsManager::mode_show_ful_ads = "Setting";
    AdsManager::instance->lastTimeShowAds = AdsManager::kEarliest;  // as at the start of a run
    GameObject& settings = *UIManager::Instance->panelSetting;
    AdsManager::instance->showFullAds();
    EXPECT_FALSE(settings.activeSelf()) << "the first call after start never continues";
    game.clock().Advance(c.secondsLater);
    AdsManager::instance->showFullAds();
    EXPECT_EQ(settings.activeSelf(), c.continues);
  }
}

TEST_F(AdsTest, TheContinuationFollowsTheScene) {
  OpenMatch();
  AdsManager& ads = *AdsManager::instance;
  AdsManager::mode_show_ful_ads = "Survival";
  Time::SetTimeScale(0);
  ads.ShowUIFullAds();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(UIManager::Instance->panelSetting->activeSelf());
  // Outside the match nothing happens.
  OpenMenu();
  Time::SetTimeScale(0);
  ads.ShowUIFullAds();
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(AdsTest, TheDoubleMatchRewardPaysOnlyForAVideoWatchedToTheEnd) {
  struct Case {
    const char* what;
    int goals, conceded;
    bool watched;
    int paidAgain;
    const char* label;
    bool buttonStays;
  } cases[] = {
      {"closed early", 3, 1, false, 0, "540", true},
      {"watched", 3, 1, true, 540, "1080", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenResults(c.goals, c.conceded);
    const int coins = Coins();
    ASSERT_TRUE(game.Tap("btnx2"));
    game.RunFrames(1);
    ASSERT_TRUE(AdvertOpen());
    // The video plays on real time, so it runs while the game is paused too.
    Time::SetTimeScale(0);
    if (c.watched) {
      game.RunFor(HouseAdvert::kVideoLength - 0.5f);
      EXPECT_EQ(Coins(), coins) << "paid before the end";
      game.RunFor(0.7f);
    } else {
      game.RunFor(HouseAdvert::kVideoLength - 0.5f);
      EXPECT_TRUE(game.CloseAdvert());
      game.RunFor(1);
    }
    Time::SetTimeScale(1);
    EXPECT_FALSE(AdvertOpen());
    EXPECT_EQ(Coins(), coins + c.paidAgain);
    EXPECT_EQ(game.LabelText("text_AmoutMoneyMatch"), c.label);
    EXPECT_EQ(FullTime::instance->btnx2->activeSelf(), c.buttonStays);
  }
  // After a loss there is nothing to double, so no video is offered.
  OpenResults(0, 2);
  EXPECT_FALSE(FullTime::instance->btnx2->activeSelf());
}

TEST_F(AdsTest, AnAdvertThatCannotBeShownPaysNothingAndShowsItsNotice) {
  HouseAdProvider::Get().SetFill(false);
  OpenResults();
  const int coins = Coins();
  EXPECT_FALSE(FullTime::instance->txt_cantloadvideo->gameObject().activeSelf());
  ASSERT_TRUE(game.Tap("btnx2"));
  game.RunFor(kVideo);
  EXPECT_FALSE(AdvertOpen());
  EXPECT_EQ(Coins(), coins);
  EXPECT_TRUE(FullTime::instance->txt_cantloadvideo->gameObject().activeSelf());
  EXPECT_TRUE(FullTime::instance->btnx2->activeSelf());
  // No interstitial either, and the way home still works.
  ASSERT_TRUE(game.Tap("btn_home"));
  game.RunFrames(2);
  EXPECT_FALSE(AdvertOpen());
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}

TEST_F(AdsTest, ARewardedVideoWhileAnotherAdvertIsUpPaysNothing) {
  OpenResults();
  const int coins = Coins();
  NewAds::instance->ShowInterAds(ButtonType::OneTimeAdsButton);
  NewAds::instance->ShowRewardVideo(RewardType::DoubleMatchReward);
  EXPECT_TRUE(FullTime::instance->txt_cantloadvideo->gameObject().activeSelf());
  game.CloseAdvert();
  game.RunFor(kVideo);
  EXPECT_EQ(Coins(), coins);
}

class AdsConsentTest : public ::testing::Test {
 protected:
  GameDriver game{[] {
    GameDriver::Options o;
    o.adConsentChosen = false;
    return o;
  }()};
};

TEST_F(AdsConsentTest, ThePanelRecordsTheChoiceAndIsNotShownAgain) {
  struct Case {
    const char* button;
    bool personalised;
  } cases[] = {{"btn_ads_personal", true}, {"btn_ads_random", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    game.prefs().DeleteAll();
    game.Relaunch();
    game.Load("Menu");
    game.RunFrames(2);
    ASSERT_TRUE(Menu::instance->panelAdsPrefs->activeSelf());
    ASSERT_TRUE(game.Tap(c.button));
    game.RunFrames(1);
    EXPECT_FALSE(Menu::instance->panelAdsPrefs->activeSelf());
    EXPECT_TRUE(NewAds::instance->isInit);
    EXPECT_EQ(AdMediationService().consent(), std::optional<bool>(c.personalised));

    game.Relaunch();
    game.Load("Menu");
    game.RunFrames(2);
    EXPECT_FALSE(Menu::instance->panelAdsPrefs->activeSelf());
    EXPECT_EQ(AdMediationService().consent(), std::optional<bool>(c.personalised));
  }
}

TEST_F(AdsTest, TheSecondNetworksRewardPaysOnlyForItsOwnWatchedVideo) {
  struct Case {
    const char* what;
    bool watched;
    bool interstitialLast;  // the network's last advert was its interstitial
    bool pays;
  } cases[] = {
      {"watched", true, false, true},
      {"closed early", false, false, false},
      {"watched while the interstitial was the last shown", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenMatch();
    GameController::int_SaveMe = 1;
    Time::SetTimeScale(0);  // the save-me offer waits with the match standing still
    const ObjectRef match = &GameController::Instance->gameObject();
    AdsManager::instance->showRewardAdsVideo();
    ASSERT_TRUE(AdvertOpen());
    InterstitialAdUnit::isShowFull = c.interstitialLast;
    if (c.watched) {
      game.RunFor(kVideo);
    } else {
      EXPECT_TRUE(game.CloseAdvert());
    }
    game.RunFrames(2);
    EXPECT_FALSE(AdvertOpen());
    // The reward frees the match and plays it again from the start.
    EXPECT_EQ(Time::timeScale(), c.pays ? 1 : 0);
    EXPECT_EQ(!match, c.pays);
    InterstitialAdUnit::isShowFull = false;
  }
}

TEST_F(AdsTest, TheSecondNetworksInterstitialEndsWithTheContinuation) {
  struct Case {
    const char* what;
    bool fill;
  } cases[] = {{"shown and closed", true}, {"failed to show", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HouseAdProvider::Get().SetFill(c.fill);
    OpenMatch();
    AdsManager::mode_show_ful_ads = "Setting";
    Time::SetTimeScale(0);
    InterstitialAdUnit::instance->ShowAd();
    EXPECT_TRUE(InterstitialAdUnit::isShowFull);
    game.CloseAdvert();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(UIManager::Instance->panelSetting->activeSelf());
  }
}

}  // namespace

// A mode asked for while an interstitial covers the menu opens once the advert has closed, not
// under it; only the newest request counts.
TEST_F(AdsTest, AModePressedWhileAnInterstitialShowsOpensWhenItCloses) {
  OpenMenu();
  NewAds::instance->ShowInterAds(ButtonType::OneTimeAdsButton);
  ASSERT_TRUE(AdvertOpen());
  Menu::mode = Menu::MODE::WORLDCUP;
  Menu::instance->ButtonLeague();
  Menu::instance->ButtonChampionCup();  // the press the menu's button makes
  game.RunFrames(2);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_EQ(Menu::mode, Menu::MODE::WORLDCUP);
  ASSERT_TRUE(game.CloseAdvert());
  game.RunFrames(2);
  EXPECT_EQ(Scenes().activeScene(), "ChampionCup");
  EXPECT_EQ(Menu::mode, Menu::MODE::CHAMPION_CUP);
  EXPECT_FALSE(AdvertOpen()) << "the kept press asks for no second advert";
}
