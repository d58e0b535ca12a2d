// The match HUD, the pause menu and the scenery, on the real match scene run headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "engine/AudioSystem.h"
#include "match/BGScaler.h"
#include "match/Ball.h"
#include "match/GameController.h"
#include "match/GetHead_Shoe.h"
#include "match/HelicopterController.h"
#include "match/UIManager.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using MODE = Menu::MODE;

// Each test gets its own GameDriver, sets the preferences it needs and then loads the scene.
// Checks go through visible objects, labels and the audio play log. The static Instance pointers
// belong to the loaded match, so they are used only after a load.
class HudTest : public ::testing::Test {
 protected:
  // The human wears head 3 and the opponent head 7, which the label and picture checks rely on.
  // Side 1 puts the human on the left, 0 on the right. All of it is written before Load, because
  // the scene reads it while starting.
  void LoadFriendMatch(int side = 1) {
    Menu::mode = MODE::FRIENDMATCH;
    Loadding::leftOrRight = side;
    game.prefs().SetInt(StringUtils::id_player, 3);
    game.prefs().SetInt(StringUtils::value_team_ai_friendmatch, 7);
    game.Load("Game");
  }
  GameController& gc() { return *GameController::Instance; }
  bool Visible(const char* name) {
    // Looks at the parents too: an active button inside a hidden panel is not visible. An unknown
    // name also gives false.
    GameObject* obj = game.Find(name);
    return obj && obj->activeInHierarchy();
  }
  // Clicks that started on the button-click source since `from` entries of the play log.
  int ClicksSince(size_t from) {
    // The log only grows during a test, so its size taken before a tap marks where that tap's
    // sounds begin.
    const auto& log = AudioSystem::Get().playLog();
    int clicks = 0;
    for (size_t i = from; i < log.size(); ++i) clicks += log[i].source == "buttonClick";
    return clicks;
  }

  GameDriver game;
};

TEST_F(HudTest, PauseHaltsTheCountdownTheOpeningAndTheClock) {
  LoadFriendMatch();
  game.RunFor(1);
  UIManager::Instance->ButtonSetting();  // the pause button only shows once the ball is in play
  const float countdown = gc().timeKeepBall;
  const uint32_t step = gc().state()->step;
  const uint64_t clock = gc().matchClock()->steps();
  game.RunFor(8);
  // Only the match is held: the game's own time runs on.
  EXPECT_TRUE(gc().MatchPaused());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(gc().state()->step, step);
  EXPECT_EQ(gc().matchClock()->steps(), clock);
  EXPECT_TRUE(Visible("panelSetting"));
  EXPECT_FLOAT_EQ(gc().timeKeepBall, countdown);
  EXPECT_FALSE(gc().start_game);
  EXPECT_EQ(game.LabelText("timeText"), "90");

  ASSERT_TRUE(game.Tap("btn_Resume"));
  EXPECT_FALSE(gc().MatchPaused());
  EXPECT_FALSE(Visible("panelSetting"));
  game.RunFor(1);
  EXPECT_NEAR(double(gc().state()->step - step), 50, 1);  // on from where it stood
  EXPECT_NEAR(double(gc().matchClock()->steps() - clock), 50, 1);
  game.RunFor(2.5f);
  EXPECT_TRUE(gc().start_game);

  // Later, in open play, from the pause button itself.
  game.RunFor(4);
  ASSERT_TRUE(game.Tap("btnSetting"));
  const std::string shown = game.LabelText("timeText");
  const float remaining = gc().matchTime;
  game.RunFor(5);
  EXPECT_EQ(game.LabelText("timeText"), shown);
  EXPECT_EQ(gc().matchTime, remaining);
  ASSERT_TRUE(game.Tap("btn_Resume"));
  game.RunFor(2.1f);
  EXPECT_LE(gc().matchTime, remaining - 2);
}

// The end whistle's picture and the wait before the results run on the match's time: a pause
// during them holds the match on its last screen, and resuming goes on from where they were.
TEST_F(HudTest, PauseHoldsTheEndOfTheMatchWhereItWas) {
  LoadFriendMatch();
  game.RunFor(0.1f);
  gc().matchTime = 5;  // a short match: it ends 9 s in
  ASSERT_TRUE(game.RunUntil([&] { return gc().EndMatch; }, 12));
  game.RunFor(1);
  EXPECT_TRUE(Visible("img_whistle"));
  UIManager::Instance->ButtonSetting();
  game.RunFor(6);
  EXPECT_EQ(Scenes().activeScene(), "Game");
  EXPECT_TRUE(Visible("img_whistle"));
  ASSERT_TRUE(game.Tap("btn_Resume"));
  game.RunFor(1.1f);
  EXPECT_FALSE(Visible("img_whistle"));  // 2 s of the match's time after the whistle
  EXPECT_EQ(Scenes().activeScene(), "Game");
  game.RunFor(1);
  EXPECT_EQ(Scenes().activeScene(), "FullTime");
}

// What the match shows stands still with it: the characters' poses, the ball's trail and a
// helicopter of the scenery, which also stays on for the time it had left.
TEST_F(HudTest, PauseHoldsTheCharactersTheBallAndTheHelicopter) {
  LoadFriendMatch();
  game.RunFor(5);
  ASSERT_NE(HelicopterController::Instance, nullptr);
  HelicopterController& heli = *HelicopterController::Instance;
  heli.SpawnHelicopter(0, 0);
  game.RunFor(1);
  GameObject* copy = FindByName("Helicopter");
  ASSERT_NE(copy, nullptr);
  Animator& pose = *gc().presenter.characters[0].animator;
  std::vector<ParticleSystem*> trail = gc().presenter.ball->gameObject().GetComponentsInChildren<ParticleSystem>();
  ASSERT_FALSE(trail.empty());

  UIManager::Instance->ButtonSetting();
  const float x = copy->transform.position().x, poseTime = pose.stateTime();
  std::vector<ParticleSystem::Particle> particles = trail[0]->particles();
  game.RunFor(heli.helicopterSpawnTime);
  ASSERT_EQ(FindByName("Helicopter"), copy);
  EXPECT_EQ(copy->transform.position().x, x);
  EXPECT_EQ(pose.stateTime(), poseTime);
  ASSERT_EQ(trail[0]->particles().size(), particles.size());
  for (size_t i = 0; i < particles.size(); ++i) EXPECT_EQ(trail[0]->particles()[i].age, particles[i].age);

  ASSERT_TRUE(game.Tap("btn_Resume"));
  game.RunFor(0.5f);
  EXPECT_LT(copy->transform.position().x, x);
  EXPECT_GT(pose.stateTime(), poseTime);
  // Gone once it has flown its time, paused time not counted (the match's first flight may be
  // on its way by then).
  const ObjectRef flying = copy;
  ASSERT_FALSE(game.RunUntil([&] { return !flying; }, heli.helicopterSpawnTime - 1.5f - 0.1f));
  ASSERT_TRUE(game.RunUntil([&] { return !flying; }, 0.2f));
}

// Every way out of the pause panel but home runs the match again and closes the panel.
TEST_F(HudTest, PanelButtonsRunTheMatchAgain) {
  for (const char* button : {"btn_Resume", "btn_Restart", "btn_Surrender"}) {
    SCOPED_TRACE(button);
    LoadFriendMatch();
    game.RunFor(6);
    ASSERT_TRUE(game.Tap("btnSetting"));
    game.CloseAdvert();  // every third pause shows one
    ASSERT_TRUE(game.Tap(button));
    EXPECT_FALSE(gc().MatchPaused());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Visible("panelSetting"));
    EXPECT_TRUE(Visible("btnSetting"));
  }
}

TEST_F(HudTest, HomeLeavesThePauseAndTheNextMatchRepairsIt) {
  LoadFriendMatch();
  game.RunFor(6);
  ASSERT_TRUE(game.Tap("btnSetting"));
  ASSERT_TRUE(game.Tap("btn_Home"));
  game.RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_EQ(Time::timeScale(), 1);  // the menu sets it back when it starts
  // The menu has already set the scale back to 1, so it is put to 0 again by hand. Only then does
  // the next check show the match's own repair.
  Time::SetTimeScale(0);
  game.Load("Game");
  game.RunFrames(2);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(HudTest, SoundToggleClicksUnderTheOldSetting) {
  game.prefs().SetInt("sound", 1);
  LoadFriendMatch();
  game.RunFor(6);
  ASSERT_TRUE(game.Tap("btnSetting"));
  Image& icon = *UIManager::Instance->soundImg;
  EXPECT_EQ(icon.sprite, "icon_sound_on");

  // Taken after the pause button was tapped, so that button's click is not counted.
  size_t mark = AudioSystem::Get().playLog().size();
  // The click is played before the setting changes. Going from 1 to 0 it still finds sound on and
  // is heard; going from 0 to 1 it still finds sound off and is not.
  ASSERT_TRUE(game.Tap("btn_Sound"));  // off: this press still clicks
  EXPECT_EQ(ClicksSince(mark), 1);
  EXPECT_EQ(game.prefs().GetInt("sound", 1), 0);
  EXPECT_EQ(icon.sprite, "icon_sound_off");

  mark = AudioSystem::Get().playLog().size();
  ASSERT_TRUE(game.Tap("btn_Sound"));  // on: silent, the setting was still off
  EXPECT_EQ(ClicksSince(mark), 0);
  EXPECT_EQ(game.prefs().GetInt("sound", 0), 1);
  EXPECT_EQ(icon.sprite, "icon_sound_on");
}

TEST_F(HudTest, MusicToggleStopsAndPlaysTheMatchMusic) {
  game.prefs().SetInt("music", 1);
  LoadFriendMatch();
  game.RunFor(6);
  AudioSource& music = *Sounds().musicMatch;
  EXPECT_TRUE(music.isPlaying());
  // The background music is muted during a match, so only the match music can be heard.
  EXPECT_TRUE(Sounds().musicBG->mute);
  ASSERT_TRUE(game.Tap("btnSetting"));
  ASSERT_TRUE(game.Tap("btn_Music"));
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(game.prefs().GetInt("music", 1), 0);
  EXPECT_EQ(UIManager::Instance->musicImg->sprite, "icon_music_off");
  // The pause panel is still open and the time scale is 0, so starting the music must not wait for
  // match time.
  ASSERT_TRUE(game.Tap("btn_Music"));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(game.prefs().GetInt("music", 0), 1);
  EXPECT_EQ(UIManager::Instance->musicImg->sprite, "icon_music_on");
}

TEST_F(HudTest, MusicOffAtStartLeavesTheMatchSilent) {
  game.prefs().SetInt("music", 0);
  LoadFriendMatch();
  game.RunFor(1);
  EXPECT_FALSE(Sounds().musicMatch->isPlaying());
  EXPECT_EQ(UIManager::Instance->musicImg->sprite, "icon_music_off");
}

TEST(GetHeadShoe, OpponentNeverWearsTheHumansShoe) {
  struct Case {
    int r, s, shoe;
  };
  // The result is the second number unless it equals the first. Then it is the number below, so
  // 5,5 gives 4 and 8,8 gives 7. For 0,0 there is none below, and the result is 1.
  for (const Case c : std::vector<Case>{{0, 0, 1}, {5, 5, 4}, {8, 8, 7}, {3, 7, 7}, {0, 8, 8}, {6, 0, 0}}) {
    EXPECT_EQ(GetHead_Shoe::OpponentShoe(c.r, c.s), c.shoe) << c.r << "," << c.s;
  }
}

TEST_F(HudTest, HeadIdsAndNamesByMode) {
  SettingsStore& p = game.prefs();
  // Each source of an id gets its own number, so reading the wrong one shows up as a wrong value
  // and not as a lucky match.
  p.SetInt("IDPlayer", 4);
  p.SetInt("wcPlayer", 11);
  p.SetInt("wcAI", 12);
  p.SetInt("team_AI_friendMatch", 13);
  p.SetInt("team_player_friendMatch", 14);
  p.SetInt("str_value_team_ai_league", 15);
  // The stored number is one more than the head it stands for: 17 gives head 16.
  p.SetInt("nunber_daily_challenge", 17);
  p.SetInt("match_survival", 2);
  // Read by the position stored in match_survival, counted from 0: position 2 is head 32.
  SelectTeam::lst_id_ai = {30, 31, 32, 33};
  Loadding::teamPlayer = 21;
  Loadding::teamAI = 22;
  using Ids = GetHead_Shoe::HeadIds;
  struct Case {
    MODE mode;
    // The heads worn and the heads whose names are shown are asked for separately. They differ in
    // TRAINING and in both online modes, and agree in the other rows.
    Ids teams, names;
  };
  const std::vector<Case> cases = {
      {MODE::WORLDCUP, {11, 12}, {11, 12}},
      {MODE::FRIENDMATCH, {4, 13}, {4, 13}},
      {MODE::TRAINING, {0, 0}, {14, 13}},
      {MODE::SIRVIVAL, {4, 32}, {4, 32}},
      {MODE::LEAGUE, {4, 15}, {4, 15}},
      {MODE::DAILY_CHALLENGE, {4, 16}, {4, 16}},
      {MODE::ONLINE_MODE, {0, 0}, {1, 1}},
      {MODE::FAKE_ONLINE_MODE, {21, 22}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    EXPECT_EQ(GetHead_Shoe::TeamsForMode(c.mode), c.teams);
    EXPECT_EQ(GetHead_Shoe::NamesForMode(c.mode), c.names);
  }
  // A survival index past the list reads as no head rather than past its end.
  p.SetInt("match_survival", 9);
  // The list has four entries, so position 9 gives head 0, and head 0 has an empty name.
  EXPECT_EQ(GetHead_Shoe::TeamsForMode(MODE::SIRVIVAL).ai, 0);
  EXPECT_EQ(GetHead_Shoe::HeadName(0), "");
}

// The left label names whoever plays on the left, and the characters wear their heads.
TEST_F(HudTest, NameLabelsFollowTheSides) {
  for (const int side : {1, 0}) {
    SCOPED_TRACE(side);
    LoadFriendMatch(side);
    game.RunFrames(2);
    const std::string human = GetHead_Shoe::HeadName(3), opponent = GetHead_Shoe::HeadName(7);
    // Two empty names would be equal, and the label checks below would then pass on either side.
    ASSERT_FALSE(human.empty());
    // This is the left label, whatever its name says: with side 1 it shows the human's name.
    EXPECT_EQ(game.LabelText("nameTeamAI"), side == 1 ? human : opponent);
    EXPECT_EQ(game.LabelText("nameTeamPlayer"), side == 1 ? opponent : human);
    const GetHead_Shoe& dress = *GetHead_Shoe::instance;
    // The pictures are wired by the scene; a missing one is a fault of the wiring, not a skip.
    ASSERT_NE(dress.headPlayer, nullptr);
    ASSERT_NE(dress.headAI, nullptr);
    ASSERT_NE(dress.shoePlayer, nullptr);
    ASSERT_NE(dress.shoeAI, nullptr);
    EXPECT_EQ(dress.headPlayer->sprite, "head_03");
    EXPECT_EQ(dress.headAI->sprite, "head_07");
    // Both characters are dressed in the same match, so the rule tested in GetHeadShoe must hold
    // for the pictures as well.
    EXPECT_NE(dress.shoePlayer->sprite, dress.shoeAI->sprite);
  }
}

TEST_F(HudTest, HelicoptersFlyAt85And35AndNeverShowTheLastPicture) {
  LoadFriendMatch();
  game.RunFrames(1);
  ASSERT_NE(HelicopterController::Instance, nullptr);
  const HelicopterController& heli = *HelicopterController::Instance;
  // The list's last entry, which must not be picked for either flight.
  const std::string last = heli.helicopters.back();
  for (const float expected : {85.0f, 35.0f}) {
    SCOPED_TRACE(expected);
    // The first flight is due after the 4 s opening and 5 s of play, the second 50 s after the
    // first, so 70 s covers either wait. The run stops when the copy appears, which lets the next
    // line compare the time exactly.
    ASSERT_TRUE(game.RunUntil([] { return FindByName("Helicopter") != nullptr; }, 70));
    EXPECT_EQ(gc().matchTime, expected);
    GameObject& copy = *FindByName("Helicopter");
    EXPECT_NE(copy.GetComponent<SpriteRenderer>()->sprite, last);
    const float x = copy.transform.position().x;
    game.RunFor(1);
    // The speed is in units per second, so one second moves the copy left by just that much.
    EXPECT_NEAR(copy.transform.position().x, x - heli.helicopterSpeed, 0.1f);  // flying left
    // The copy must be gone before the next round. Otherwise the search would find it at once and
    // the time would not be 35.
    ASSERT_TRUE(game.RunUntil([] { return FindByName("Helicopter") == nullptr; }, heli.helicopterSpawnTime));
  }
}

TEST(BGScalerScale, CoversTheView) {
  struct Case {
    float halfHeight;
    int w, h;
    Vec2 picture, scale;
  };
  // The view is twice the half height tall, and its width follows from the screen's shape. In the
  // first row 10.8 by 19.2 equals the picture, so the scale is 1. In the last, 17.55 high at 4:3
  // is 23.4 wide, giving 23.4 / 19.2 = 1.22 across and 17.55 / 10.8 = 1.63 up. The axes are scaled
  // separately, so the picture may be stretched.
  const std::vector<Case> cases = {
      {5.4f, 1920, 1080, {19.2f, 10.8f}, {1, 1}},
      {6.2f, 1280, 720, {19.2f, 10.8f}, {12.4f * 16 / 9 / 19.2f, 12.4f / 10.8f}},
      {8.775f, 1024, 768, {19.2f, 10.8f}, {17.55f * 4 / 3 / 19.2f, 17.55f / 10.8f}},
  };
  for (const Case& c : cases) {
    const Vec2 s = BGScaler::CoverScale(c.halfHeight, c.w, c.h, c.picture);
    EXPECT_NEAR(s.x, c.scale.x, 1e-4f);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4f);
  }
}

TEST_F(HudTest, StadiumCoversTheCameraView) {
  game.prefs().SetInt("index_Stadium", 2);
  LoadFriendMatch();
  game.RunFrames(1);
  ASSERT_NE(UIManager::Instance->img_Stadium, nullptr);
  const SpriteRenderer& bg = *UIManager::Instance->img_Stadium;
  EXPECT_EQ(bg.sprite, "stadium_2");
  const Camera& camera = *Camera::main();
  // The scale with the parents' included, because that decides the size on screen.
  const Vec2 scale = bg.transform().lossyScale();
  // The shape of the 1280 by 720 screen the scene is drawn for. A different screen size in the
  // driver needs a change here.
  const float aspect = 1280.0f / 720.0f;
  EXPECT_NEAR(bg.DrawSize().y * scale.y, 2 * camera.HalfHeight(aspect), 0.01f);
  EXPECT_NEAR(bg.DrawSize().x * scale.x, 2 * camera.HalfWidth(aspect), 0.01f);
}

TEST_F(HudTest, ItemFillsStartEmptyAndCountdownShowsThree) {
  LoadFriendMatch();
  GameObject& items = *gc().item;
  for (int i = 0; i < 2; ++i) {
    // The fill picture sits two levels down, as the first child of each item, so reordering the
    // children in the scene breaks this lookup.
    const Image* fill = items.GetChild(i)->GetChild(0)->GetComponent<Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_LT(fill->fillAmount, 1);
  }
  // The order matters, since the countdown shows these from first to last, about one second each.
  EXPECT_EQ(gc().time123, (std::vector<std::string>{"countdown_3", "countdown_2", "countdown_1", "countdown_go"}));
  EXPECT_TRUE(Visible("img_timeKeepBall"));
  EXPECT_FALSE(Visible("img_whistle"));
  EXPECT_FALSE(Visible("panelGoldGoal"));
  // These objects are looked up by tag and not by name, so a control that lost its tag in the
  // scene fails here under that tag.
  for (const char* tag : {"ControlButtonLeft", "ControlButtonRight", "ControlButtonJump", "ControlButtonShoot",
                          "ControlButtonShootLow", "ControlButtonImageLoading"})
    EXPECT_NE(FindWithTag(tag), nullptr) << tag;
}

}  // namespace
