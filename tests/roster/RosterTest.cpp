// The roster and the menu's upgrade panel, played through the real screens: owning, selecting,
// buying and upgrading heads, and the values every head's character is built from.
#include <gtest/gtest.h>

#include <string>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "competitions/FriendMatchController.h"
#include "competitions/SetupStatium.h"
#include "competitions/WCController.h"
#include "engine/AudioSystem.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "profile/ElementPlayer.h"
#include "profile/InsSelectPlayer.h"
#include "profile/UpgradePlayer.h"
#include "support/GameDriver.h"

namespace {

// Stored keys count from 0 while head ids count from 1, so head 1 is "speed0" and head 6 is
// "open_head5".
std::string Key(const char* base, int i) { return base + std::to_string(i); }

// Drives the real scenes through GameDriver and checks three places against each other: the stored
// preferences, the labels and pictures, and the live screen objects.
class Roster : public ::testing::Test {
 protected:
  explicit Roster(GameDriver::Options options = {}) : game(options) {}

  // Tests call this a second time to stand for coming back to the menu or for the next start; the
  // preferences written before are kept.
  void OpenMenu() {
    game.Load("Menu");
    game.RunFor(6);  // the start-up loading bar of the first menu of a run
  }

  // Takes a head id from 1 up; the list itself starts at 0. The object is looked up on each call,
  // so it follows the current instance after a scene load.
  ElementPlayer& Element(int id) const { return *InsSelectPlayer::instance->playerListObjs[size_t(id - 1)]; }
  UpgradePlayer& Panel() const { return *UpgradePlayer::instance; }
  Image& ActionPicture() const { return *Panel().btn_upgrade->gameObject().GetComponent<Image>(); }

  // Scrolls the roster until the head's button lies inside the list, then taps it.
  bool TapHead(int id) {
    GameObject& button = Element(id).gameObject();
    ScrollList& list = *InsSelectPlayer::instance->gameObject().GetComponent<ScrollList>();
    const UIRect view = list.gameObject().GetComponent<RectTransform>()->screenRect();
    // Tries offsets in steps of 20. The extra 1 still admits a step that lands just past the
    // maximum: with a maximum of 99.5 the offset 100 is tried.
    for (float offset = 0; offset <= list.maxScrollOffset() + 1; offset += 20) {
      list.SetScrollOffset(offset);
      // A frame has to pass before the button's rectangle reflects the new offset.
      game.RunFrames(1);
      const UIRect r = button.GetComponent<RectTransform>()->screenRect();
      // The button's full height must be inside the list, so a half-hidden row is scrolled further
      // instead of tapped. If no offset fits, the result is false and nothing was tapped.
      if (r.y >= view.y && r.y + r.h <= view.y + view.h) return game.Tap("Head" + std::to_string(id));
    }
    return false;
  }

  // Searches the whole play log, so an earlier tap on the same head counts too. The id is padded
  // to two digits: head 6 gives "voice_06".
  bool VoicePlayed(int id) const {
    char clip[16];
    std::snprintf(clip, sizeof clip, "voice_%02d", id);
    for (const auto& p : AudioSystem::Get().playLog())
      if (p.source == "playerClick" && p.clip == clip) return true;
    return false;
  }

  GameDriver game;
};

// An owned head stores its own id under its key and a locked one stores 0: open_head0 to
// open_head4 hold 1 to 5.
TEST_F(Roster, FirstStartOwnsTheFirstFiveHeads) {
  OpenMenu();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.prefs().GetInt(Key("open_head", i), -1), i + 1) << i;
  // The fallback of -1 tells a stored 0 from a key that was not written at all.
  EXPECT_EQ(game.prefs().GetInt("open_head5", -1), 0);
  for (int id = 1; id <= GameContent::kHeadCount; ++id) EXPECT_EQ(Element(id).locked(), id > 5) << id;
}

TEST_F(Roster, AFreshProfileGetsEveryHeadsBaseValues) {
  OpenMenu();
  // The two groups are ordered differently: the playing values go speed, jump, shoot, but the
  // points go speed, shoot, jump.
  struct Case {
    int id;
    float speed, jump, shoot, angle;
    int speedPoints, shootPoints, jumpPoints;
  };
  // In these rows speed is 300 plus the speed points, and jump is 9.05 plus a hundredth of the
  // jump points: head 46 has 72 and 68 points, giving 372 and 9.73. Shoot and angle follow no such
  // rule from the points here.
  const Case cases[] = {
      {1, 310, 9.11f, 11, 50, 10, 8, 6},
      {4, 306, 9.10f, 11.1f, 50, 6, 12, 5},
      {23, 327, 9.32f, 10.81f, 54.8f, 27, 27, 27},
      {46, 372, 9.73f, 10.75f, 62.5f, 72, 70, 68},
  };
  for (const Case& c : cases) {
    const int i = c.id - 1;
    EXPECT_FLOAT_EQ(game.prefs().GetFloat(Key("speed", i)), c.speed) << c.id;
    EXPECT_NEAR(game.prefs().GetFloat(Key("jump", i)), c.jump, 1e-5) << c.id;
    EXPECT_FLOAT_EQ(game.prefs().GetFloat(Key("shoot", i)), c.shoot) << c.id;
    EXPECT_FLOAT_EQ(game.prefs().GetFloat(Key("angle_shoot", i)), c.angle) << c.id;
    EXPECT_EQ(game.prefs().GetInt(Key("point_speed", i)), c.speedPoints) << c.id;
    EXPECT_EQ(game.prefs().GetInt(Key("point_shoot", i)), c.shootPoints) << c.id;
    EXPECT_EQ(game.prefs().GetInt(Key("point_jump", i)), c.jumpPoints) << c.id;
  }
  // Head 1 is the current head: (10 + 6 + 8) / 3.
  EXPECT_EQ(Panel().Power(1), 8);
  EXPECT_EQ(game.LabelText("txt_power"), "Power: 8");
  EXPECT_EQ(game.LabelText("txt_level_head"), "Level: 1");
  EXPECT_EQ(game.LabelText("txt_speed"), "Speed: 10/100");
  EXPECT_EQ(game.LabelText("txt_shoot"), "Shoot: 8/100");
  EXPECT_EQ(game.LabelText("txt_jump"), "Jump: 6/100");
  EXPECT_FLOAT_EQ(Panel().img_speed->fillAmount, 0.10f);
}

TEST_F(Roster, ExistingValuesAreNeverReplaced) {
  // These values must be stored before the menu opens, because its first start fills in what is
  // missing.
  game.prefs().SetFloat("speed0", 333.5f);
  game.prefs().SetFloat("angle_shoot45", 70);
  // Raised from the table's 5 points. By the pattern of the base values 41 points would give a
  // jump of 9.46, so the 9.10 expected below shows which number was used.
  game.prefs().SetInt("point_jump3", 41);
  game.prefs().SetInt("open_head9", 10);
  OpenMenu();
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("speed0"), 333.5f);
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("angle_shoot45"), 70);
  EXPECT_EQ(game.prefs().GetInt("point_jump3"), 41);
  EXPECT_EQ(game.prefs().GetInt("open_head9"), 10);
  EXPECT_FALSE(Element(10).locked());
  // The jump strength is derived from the table's points, not from the raised ones.
  EXPECT_NEAR(game.prefs().GetFloat("jump3"), 9.10f, 1e-5);
}

// Nine upgrades take head 1 from level 1 to 10; each raises the points by random steps and the
// shot angle by 0.75, and charges the price of the level it leaves.
class RosterUpgrade : public Roster, public ::testing::WithParamInterface<uint64_t> {
 protected:
  // The seed is handed to the base constructor because the driver is built there, before the test
  // body can set anything.
  RosterUpgrade() : Roster({.seed = GetParam()}) {}
};

TEST_P(RosterUpgrade, HeadOneUpgradedToTheTopLevel) {
  OpenMenu();
  game.prefs().SetInt("money", 20000);
  int charged = 0;
  for (int level = 1; level < 10; ++level) {
    // Read before the tap: the label shows the price for leaving the current level, and the same
    // price is added to the expected total.
    EXPECT_EQ(game.LabelText("txt_money_upgrade"), std::to_string(GameContent::Current().UpgradePrice(level)));
    charged += GameContent::Current().UpgradePrice(level);
    ASSERT_TRUE(game.Tap("btn_upgrade"));
    game.RunFrames(1);
    EXPECT_EQ(game.prefs().GetInt("level_head0"), level + 1);
  }
  EXPECT_EQ(game.prefs().GetInt("money"), 20000 - charged);
  // Nine steps of 0.75 on the base angle of 50: 50 + 6.75 = 56.75.
  EXPECT_NEAR(game.prefs().GetFloat("angle_shoot0"), 56.75f, 1e-4);
  const int speed = game.prefs().GetInt("point_speed0"), shoot = game.prefs().GetInt("point_shoot0"),
            jump = game.prefs().GetInt("point_jump0");
  // The steps are random, so only the range is fixed. Speed starts at 10 and gains 1 or 2 nine
  // times, giving 19 to 28; shoot starts at 8 and gains 1 to 3, giving 17 to 35; jump starts at 6
  // and gains 1 or 2, giving 15 to 24.
  EXPECT_GE(speed, 19);
  EXPECT_LE(speed, 28);
  EXPECT_GE(shoot, 17);
  EXPECT_LE(shoot, 35);
  EXPECT_GE(jump, 15);
  EXPECT_LE(jump, 24);
  // Only the shot angle of the playing values moves.
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("speed0"), 310);
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("shoot0"), 11);
  EXPECT_NEAR(game.prefs().GetFloat("jump0"), 9.11f, 1e-5);
  EXPECT_EQ(game.LabelText("txt_level_head"), "Level: 10");
  // The power is the mean of the three points, cut to a whole number.
  EXPECT_EQ(game.LabelText("txt_power"), "Power: " + std::to_string((speed + shoot + jump) / 3));
  EXPECT_EQ(game.LabelText("txt_speed"), "Speed: " + std::to_string(speed) + "/100");

  // The maximum state: "Max Level", no coin, and the button no longer reacts.
  EXPECT_EQ(game.LabelText("txt_money_upgrade"), "Max Level");
  EXPECT_EQ(ActionPicture().sprite, Panel().spr_maxlevel);
  EXPECT_FALSE(Panel().btn_upgrade->interactable);
  EXPECT_FALSE(Panel().obj_coin->activeSelf());
  const int money = game.prefs().GetInt("money");
  // The result of the tap is not checked, since the button is disabled; what counts is that money
  // and level stay as they were.
  game.Tap("btn_upgrade");
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt("money"), money);
  EXPECT_EQ(game.prefs().GetInt("level_head0"), 10);
  EXPECT_EQ(game.prefs().GetInt("upgrade_max", 0), 1);  // counted once, when it reached the top
}

// Three seeds give different random steps, and the ranges above must hold for each.
INSTANTIATE_TEST_SUITE_P(Seeds, RosterUpgrade, ::testing::Values(1u, 7u, 20261222u));

TEST_F(Roster, UpgradeWithoutEnoughCoinsChangesNothingAndOpensTheCoinPanel) {
  OpenMenu();
  // One coin short of the price, the nearest amount that must still be refused.
  game.prefs().SetInt("money", GameContent::Current().UpgradePrice(1) - 1);
  ASSERT_TRUE(game.Tap("btn_upgrade"));
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt("money"), GameContent::Current().UpgradePrice(1) - 1);
  // The fallback of 1 covers a level that has not been stored yet, which also means level 1.
  EXPECT_EQ(game.prefs().GetInt("level_head0", 1), 1);
  EXPECT_EQ(game.prefs().GetInt("point_speed0"), 10);
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("angle_shoot0"), 50);
  EXPECT_TRUE(Menu::instance->panelShop->activeSelf());
}

// Each head brought to level 10 counts "upgrade_max"; the 1st, 3rd and 10th reach achievements 9,
// 10 and 11, each only when it is still locked.
TEST_F(Roster, HeadsReachingTheTopLevelCountTowardsAchievements) {
  OpenMenu();
  struct Case {
    int countBefore;
    int achievement;  // -1: none is reached
    int collected;    // an achievement whose prize was collected before, -1 for none
  };
  // The count before the upgrade decides the outcome: 0 becomes 1 and reaches achievement 9, 2
  // becomes 3 and reaches 10, 9 becomes 10 and reaches 11. Counts of 2, 6 and 11 reach none.
  const Case cases[] = {{0, 9, -1}, {1, -1, -1}, {2, 10, -1}, {5, -1, -1}, {9, 11, -1}, {10, -1, -1},
                        {2, -1, 10}};  // reached again once collected: stays collected
  for (const Case& c : cases) {
    // An achievement is stored as 0 while locked, 1 once reached and 2 once its prize was
    // collected.
    for (int n = 9; n <= 11; ++n) game.prefs().SetInt(Key("is_achievement", n), n == c.collected ? 2 : 0);
    game.prefs().SetInt("upgrade_max", c.countBefore);
    game.prefs().SetInt("money", 10000);
    // Head 1 is put straight to level 9, so each case needs a single upgrade to reach the top.
    game.prefs().SetInt("level_head0", 9);
    game.RunFrames(1);
    // The preferences were changed behind the panel's back, and the case before left the button
    // disabled, so the panel is told to show head 1 again before the upgrade.
    Panel().ShowActionFor(1, true);
    Panel().ButtonUpgradePlayer();  // 9 -> 10
    game.RunFrames(1);
    EXPECT_EQ(game.prefs().GetInt("upgrade_max"), c.countBefore + 1) << c.countBefore;
    for (int n = 9; n <= 11; ++n) {
      // A collected achievement must keep its 2; going back to 1 would offer the prize again.
      const int expected = n == c.collected ? 2 : n == c.achievement ? 1 : 0;
      EXPECT_EQ(game.prefs().GetInt(Key("is_achievement", n)), expected) << c.countBefore << " " << n;
    }
    EXPECT_FALSE(Panel().btn_upgrade->interactable);
  }
}

TEST_F(Roster, SelectingALockedHeadInTheMenuOffersItForSale) {
  OpenMenu();
  const int price = GameContent::Current().Head(6).price;
  ASSERT_TRUE(TapHead(6));
  game.RunFrames(1);
  EXPECT_TRUE(VoicePlayed(6));
  // In the menu even a locked head becomes the current one, unlike on the other screens tested
  // below.
  EXPECT_EQ(game.prefs().GetInt("IDPlayer"), 6);
  EXPECT_EQ(game.LabelText("txt_money_upgrade"), std::to_string(price));
  // A head for sale shares its picture with the top level. The enabled button and the visible coin
  // tell the two states apart.
  EXPECT_EQ(ActionPicture().sprite, Panel().spr_maxlevel);
  EXPECT_TRUE(Panel().btn_upgrade->interactable);
  EXPECT_TRUE(Panel().obj_coin->activeSelf());
  EXPECT_EQ(Menu::instance->name_player->text, GameContent::Current().Head(6).name);
  EXPECT_EQ(game.LabelText("txt_speed"), "Speed: 12/100");
  EXPECT_TRUE(Element(6).locked());
  EXPECT_EQ(game.prefs().GetInt("open_head5"), 0);

  // Still on offer when the menu comes back.
  OpenMenu();
  EXPECT_EQ(game.LabelText("txt_money_upgrade"), std::to_string(price));
  EXPECT_EQ(ActionPicture().sprite, Panel().spr_maxlevel);
}

TEST_F(Roster, BuyingWithoutEnoughCoinsChangesNothingAndOpensTheCoinPanel) {
  OpenMenu();
  const int price = GameContent::Current().Head(6).price;
  game.prefs().SetInt("money", price - 1);
  ASSERT_TRUE(TapHead(6));
  ASSERT_TRUE(game.Tap("btn_upgrade"));
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt("money"), price - 1);
  EXPECT_EQ(game.prefs().GetInt("open_head5"), 0);
  EXPECT_TRUE(Element(6).locked());
  EXPECT_EQ(game.LabelText("txt_money_upgrade"), std::to_string(price));
  EXPECT_TRUE(Menu::instance->panelShop->activeSelf());
}

TEST_F(Roster, BuyingUnlocksTheHeadAndSwitchesToUpgrading) {
  OpenMenu();
  const int price = GameContent::Current().Head(6).price;
  // The 50 coins on top must be exactly what is left after the purchase.
  game.prefs().SetInt("money", price + 50);
  ASSERT_TRUE(TapHead(6));
  ASSERT_TRUE(game.Tap("btn_upgrade"));
  game.RunFrames(1);
  EXPECT_EQ(game.prefs().GetInt("money"), 50);
  EXPECT_EQ(game.prefs().GetInt("open_head5"), 6);
  // The list kept in memory has to change along with the stored key, in the same zero-based slot.
  EXPECT_EQ(InsSelectPlayer::instance->lst_open_player[5], 6);
  EXPECT_FALSE(Element(6).locked());
  EXPECT_EQ(Element(6).img_head->color, Color::White());
  // The same button now upgrades: its picture changes and its label goes from the head's price to
  // the price of leaving level 1.
  EXPECT_EQ(ActionPicture().sprite, Panel().spr_upgrade);
  EXPECT_EQ(game.LabelText("txt_money_upgrade"), std::to_string(GameContent::Current().UpgradePrice(1)));
  EXPECT_FALSE(Menu::instance->panelShop->activeSelf());
  // It stays owned at the next start.
  OpenMenu();
  EXPECT_FALSE(Element(6).locked());
}

// On the match setup and the friend match a locked head only says its name.
TEST_F(Roster, TappingALockedHeadOnTheOtherScreensChangesNothing) {
  struct Case {
    Menu::MODE mode;
    const char* scene;
  };
  for (const Case c : {Case{Menu::MODE::SIRVIVAL, "SetupStadium"}, Case{Menu::MODE::FRIENDMATCH, "FriendMatch"}}) {
    OpenMenu();
    // The scene is loaded directly instead of through the menu's buttons, so the mode they belong
    // to is set by hand.
    Menu::mode = c.mode;
    game.Load(c.scene);
    game.RunFrames(2);
    // Head ids start at 1, so 0 is a marker: if it is still there after the tap, the screen did
    // not take the head.
    SetupStatium::id_head = 0;
    // The friend match fills its own id when it opens, so its value is remembered and compared
    // instead of being reset.
    const int friendHead = FriendMatchController::id_head;
    const std::string nameBefore = game.LabelText("txt_name_player");
    ASSERT_TRUE(TapHead(7)) << c.scene;
    game.RunFrames(1);
    EXPECT_TRUE(VoicePlayed(7)) << c.scene;
    EXPECT_EQ(SetupStatium::id_head, 0) << c.scene;
    EXPECT_EQ(FriendMatchController::id_head, friendHead) << c.scene;
    EXPECT_EQ(game.LabelText("txt_name_player"), nameBefore) << c.scene;
    EXPECT_EQ(nameBefore, "Select Player") << c.scene;
    EXPECT_EQ(game.prefs().GetInt("IDPlayer"), 1) << c.scene;
    EXPECT_NE(game.Find("txt_locked"), nullptr) << c.scene << ": the tap says the head is locked";
    // Long enough for the note to be gone, which also leaves none over for the next pass.
    game.RunFor(1.5f);
    EXPECT_EQ(game.Find("txt_locked"), nullptr) << c.scene << ": and the note goes again";

    // An owned head is taken.
    ASSERT_TRUE(TapHead(3)) << c.scene;
    game.RunFrames(1);
    EXPECT_EQ(game.LabelText("txt_name_player"), GameContent::Current().Head(3).name) << c.scene;
    // Each screen keeps its choice in a static of its own, so the mode picks which one to look at.
    EXPECT_EQ(c.mode == Menu::MODE::SIRVIVAL ? SetupStatium::id_head : FriendMatchController::id_head, 3) << c.scene;
  }
}

TEST_F(Roster, OnTheWorldCupScreenATapChoosesAnOwnedHeadUntilTheChoiceIsConfirmed) {
  OpenMenu();
  game.Load("WorldCup");
  game.RunFrames(2);
  WCController& wc = *WCController::instance;
  // Set after the screen has opened, so a tap that is ignored leaves a known 1 behind.
  game.prefs().SetInt("wcPlayer", 1);

  ASSERT_TRUE(TapHead(7));  // locked
  EXPECT_EQ(game.prefs().GetInt("wcPlayer"), 1);
  // The picture's parent is what is shown or hidden, so it stays inactive until an owned head is
  // chosen.
  EXPECT_FALSE(wc.img_player->transform().parent()->activeSelf());
  EXPECT_EQ(wc.txt_name_player->text, "Select Player");

  ASSERT_TRUE(TapHead(3));
  EXPECT_EQ(game.prefs().GetInt("wcPlayer"), 3);
  EXPECT_EQ(wc.txt_name_player->text, GameContent::Current().Head(3).name);
  EXPECT_EQ(wc.img_player->sprite, "head_03");
  EXPECT_TRUE(wc.img_player->transform().parent()->activeSelf());
  EXPECT_FALSE(wc.txt_select_below->gameObject().activeSelf());
  EXPECT_TRUE(wc.btn_select->gameObject().activeSelf());

  // Confirmed: the select control shows its cancel picture and taps are ignored.
  ASSERT_TRUE(game.Tap("btn_select"));
  game.RunFrames(1);
  // Head 2 is owned, so being locked cannot be the reason the tap has no effect; only the
  // confirmation can.
  ASSERT_TRUE(TapHead(2));
  EXPECT_EQ(game.prefs().GetInt("wcPlayer"), 3);
  EXPECT_EQ(wc.txt_name_player->text, GameContent::Current().Head(3).name);
}

}  // namespace
