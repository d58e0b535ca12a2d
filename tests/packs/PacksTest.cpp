// Ready texts, emoji and message packs, through the real screens and the real profile on disk:
// buying packs in the chat shop of the main menu, the unlocks surviving a restart, the picker with
// its locked items and its 2-s lock after a send, and the bubbles of each side.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/KeptObjects.h"
#include "app/Menu.h"
#include "app/UIBuilder.h"
#include "online/EmojiShopController.h"
#include "online/ReadyText.h"
#include "online/ReadyTextCatalogue.h"
#include "online/ReadyTextMenuController.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "support/GameDriver.h"

namespace {

// Profile keys are the base with the index put straight after it, so Key("unlocked_text", 3) gives
// "unlocked_text3".
std::string Key(const char* base, int i) { return base + std::to_string(i); }

// ---- The shop ----

class Shop : public ::testing::Test {
 protected:
  // Goes through the buttons a player would tap, ending on the packs button named by the caller.
  // The tests put money and unlocks into the profile before calling it, so the shop is built from
  // those values. A failed ASSERT in here ends only this helper, and the calling test runs on.
  void OpenShop(const char* packs) {
    game.Load("Menu");
    game.RunFor(6);  // the start-up loading bar of the first menu of a run
    ASSERT_TRUE(game.Tap("btn_shop"));  // the coin panel, which leads to the chat shop
    ASSERT_TRUE(game.Tap("btn_chat_shop"));
    ASSERT_TRUE(game.Tap(packs));
  }
  // Neither the object nor its component is checked for null, so the shop must be open and the
  // name must be that of a pack card.
  ShopPackDescriptor& Pack(const std::string& name) const {
    return *game.Find(name)->GetComponent<ShopPackDescriptor>();
  }
  GameDriver game;
};

// All rows run on one GameDriver and one profile, so each row first rewrites every key it depends
// on and then loads the menu again. A key left out of that set-up would carry over from the row
// before.
TEST_F(Shop, BuysAPackWhenTheCoinsReachItsPriceAndNeverOtherwise) {
  // TextsPack1 costs 500 and holds texts 3 to 7.
  struct Case {
    const char* what;
    int money;
    bool ownedBefore;
    // Ownership and item unlocks are separate keys in the profile, so a row can have the items
    // without the pack. Only ownership stops a purchase.
    bool itemsUnlockedBefore;
    // Whether this tap makes a purchase. It is false for a pack owned beforehand, although that
    // pack still counts as owned afterwards.
    bool bought;
    int moneyAfter;
  } cases[] = {
      {"more than the price", 650, false, false, true, 150},
      {"exactly the price", 500, false, false, true, 0},
      {"one coin short", 499, false, false, false, 499},
      {"no coins", 0, false, false, false, 0},
      {"already owned", 5000, true, true, false, 5000},
      // Its items are all unlocked already (the cloud copy restored them): it still costs its
      // price once and is marked owned.
      {"items already unlocked", 800, false, true, true, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.prefs().SetInt("money", c.money);
    game.prefs().SetInt("owned_packTextsPack1", c.ownedBefore ? 1 : 0);
    // The loop runs one past the pack, to text 8, and the i <= 7 test keeps that one at 0 in every
    // row. It is the neighbour checked below to show that a purchase unlocks nothing outside its
    // own pack.
    for (int i = 3; i <= 8; ++i) game.prefs().SetInt(Key("unlocked_text", i), c.itemsUnlockedBefore && i <= 7 ? 1 : 0);
    OpenShop("btn_text_packs");
    // The tap itself must succeed in every row, even one coin short: the button stays tappable,
    // and a refusal shows only in the unchanged profile.
    ASSERT_TRUE(game.Tap("btn_buy_TextsPack1"));
    game.RunFrames(1);

    EXPECT_EQ(game.prefs().GetInt("money"), c.moneyAfter);
    // In the "already owned" row bought is false but the pack stays owned, so the card must still
    // read "Purchased" with its coin hidden, and the 5000 coins stay.
    const bool ownedNow = c.bought || c.ownedBefore;
    EXPECT_EQ(game.prefs().GetInt("owned_packTextsPack1"), ownedNow ? 1 : 0);
    for (int i = 3; i <= 7; ++i)
      EXPECT_EQ(game.prefs().GetInt(Key("unlocked_text", i)), ownedNow || c.itemsUnlockedBefore ? 1 : 0) << i;
    EXPECT_EQ(game.prefs().GetInt("unlocked_text8"), 0) << "another pack's text";
    ShopPackDescriptor& pack = Pack("TextsPack1");
    EXPECT_EQ(pack.priceText->text, ownedNow ? "Purchased" : "500");
    EXPECT_EQ(pack.coinImg->gameObject().activeSelf(), !ownedNow);
    EXPECT_EQ(game.LabelText("amountMoneyTexts"), std::to_string(c.moneyAfter));
  }
}

// The pack costs 800, so 2000 becomes 1200 after the first tap. A second charge would leave 400.
TEST_F(Shop, ASecondTapOnABoughtPackTakesNothing) {
  game.prefs().SetInt("money", 2000);
  OpenShop("btn_emoji_packs");
  ASSERT_TRUE(game.Tap("btn_buy_EmojisPack2"));
  ASSERT_TRUE(game.Tap("btn_buy_EmojisPack2"));
  EXPECT_EQ(game.prefs().GetInt("money"), 1200);
  for (int i = 8; i <= 11; ++i) EXPECT_EQ(game.prefs().GetInt(Key("unlocked_emoji", i)), 1) << i;
  // Emoji 7 lies just below this pack's range of 8 to 11.
  EXPECT_EQ(game.prefs().GetInt("unlocked_emoji7"), 0);
}

TEST_F(Shop, TheChargeAndTheUnlockReachTheDiskTogetherAtOnce) {
  game.prefs().SetInt("money", 900);
  OpenShop("btn_text_packs");
  game.RunFrames(1);  // everything so far saved
  // A game killed right after the purchase, before the end of its frame, leaves either nothing
  // or the whole purchase behind: here the whole purchase, as it is saved at once.
  ASSERT_TRUE(EmojiShopController::instance->OnBuyPack(Pack("TextsPack2")));
  // The checks read the saved profile and not game.prefs(), which would show the purchase even if
  // it had not reached the disk. 900 less the price of 800 leaves 100.
  std::unique_ptr<SettingsStore> saved = game.SavedProfile();
  EXPECT_EQ(saved->GetInt("money"), 100);
  EXPECT_EQ(saved->GetInt("owned_packTextsPack2"), 1);
  for (int i = 8; i <= 11; ++i) EXPECT_EQ(saved->GetInt(Key("unlocked_text", i)), 1) << i;
}

TEST_F(Shop, PanelsOpenAndCloseInTurn) {
  OpenShop("btn_emoji_packs");
  EmojiShopController& shop = *EmojiShopController::instance;
  EXPECT_TRUE(shop.emojiPacksPanel->activeSelf());
  EXPECT_FALSE(shop.shopPanel->activeSelf());
  ASSERT_TRUE(game.Tap("btn_back_emoji_packs"));
  EXPECT_TRUE(shop.shopPanel->activeSelf());
  EXPECT_FALSE(shop.emojiPacksPanel->activeSelf());
  ASSERT_TRUE(game.Tap("btn_text_packs"));
  EXPECT_TRUE(shop.textPacksPanel->activeSelf());
  // Each press of Escape goes back one level only, and the frame run after it lets the shop handle
  // the key before the panels are checked.
  game.PressKey(Key::Escape);  // back to the shop panel, then out of the shop
  game.RunFrames(1);
  EXPECT_TRUE(shop.shopPanel->activeSelf());
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_FALSE(shop.shopPanel->activeSelf());
  EXPECT_FALSE(game.Find("panelShop")) << "the coin panel stays closed behind the chat shop";
}

// ---- The picker and the bubbles ----

// A screen with only the picker, as an online screen builds it: picks are recorded, the player
// order is the two-against-two one (left, right, second left, second right).
struct Sent {
  // Ids in the order they were sent. Comparing a whole vector therefore also catches a message
  // sent twice.
  std::vector<int> texts, emojis;
};

class Picker : public ::testing::Test {
 protected:
  void Open(Menu::MODE mode = Menu::MODE::ONLINE_MODE) {
    Scenes().Register("PickerTest", [this] {
      EnsureKeptObjects();  // the sounds every screen has
      GameObject& canvas = ui::MakeCanvas("Canvas");
      ReadyTextMenuController& menu = BuildReadyTextMenu(canvas);
      menu.onSendText = [this](int id) { sent.texts.push_back(id); };
      menu.onSendEmoji = [this](int id) { sent.emojis.push_back(id); };
      // Players 0 and 2 give 0, the left side, and players 1 and 3 give 1, the right side. Any
      // other index has no side, which is how a message from player 4 or -1 comes to be dropped.
      menu.sideOfPlayer = [](int index) -> std::optional<int> {
        if (index < 0 || index > 3) return std::nullopt;
        return index % 2;
      };
      // Reads the fixture's flag at each call, so a test can flip goldenGoal while the screen is
      // running.
      menu.waitingForGoldenGoal = [this] { return goldenGoal; };
    });
    // The mode is static and outlasts a screen, so it is set on every Open, and before the load
    // because the picker depends on it to decide whether it shows.
    Menu::mode = mode;
    game.Load("PickerTest");
    game.RunFrames(2);
  }
  ReadyTextMenuController& menu() const { return *ReadyTextMenuController::instance; }
  // Looks among the texts first and then among the emoji, which works because the button names
  // differ between the two panels. The name must exist in one of them, as the second result is not
  // checked.
  bool Locked(const std::string& button) const {
    GameObject* b = menu().text_content_panel->Find(button);
    if (!b) b = menu().emoji_content_panel->Find(button);
    return b->Find("Lock")->activeSelf();
  }
  bool PickerOpen() const { return menu().exitButton->activeSelf(); }
  // A hidden bubble gives an empty string whatever its label still holds, so text left from an
  // earlier message is not taken for one on show.
  std::string BubbleText(GameObject* bubble) const {
    return bubble->activeSelf() ? bubble->Find("Text")->GetComponent<Label>()->text : "";
  }

  GameDriver game;
  Sent sent;
  bool goldenGoal = false;
};

TEST_F(Picker, AFreshProfileCanSendTheFirstThreeTextsAndEmojiOnly) {
  Open();
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  // Runs over the whole catalogue, so an item added later is also expected to be locked in a fresh
  // profile.
  for (int i = 0; i < int(catalogue.text_messages.size()); ++i)
    EXPECT_EQ(Locked("btn_text" + std::to_string(i)), i >= 3) << "text " << i;
  for (int i = 0; i < int(catalogue.text_emojis.size()); ++i)
    EXPECT_EQ(Locked("btn_emoji" + std::to_string(i)), i >= 3) << "emoji " << i;

  ASSERT_TRUE(game.Tap("btn_open_texts"));
  ASSERT_TRUE(game.Tap("btn_text3"));  // locked: nothing is sent and the picker stays open
  EXPECT_TRUE(sent.texts.empty());
  EXPECT_TRUE(PickerOpen());
  ASSERT_TRUE(game.Tap("btn_text2"));
  EXPECT_EQ(sent.texts, std::vector<int>{2});
  EXPECT_FALSE(PickerOpen());
}

// Covers the three states of an unlock key: 1 opens the item, while 0 (emoji 5) and a missing key
// (text 4) both leave it locked.
TEST_F(Picker, ShowsWhatTheProfileUnlocked) {
  game.prefs().SetInt("unlocked_text3", 1);
  game.prefs().SetInt("unlocked_emoji4", 1);
  game.prefs().SetInt("unlocked_emoji5", 0);
  Open();
  EXPECT_FALSE(Locked("btn_text3"));
  EXPECT_TRUE(Locked("btn_text4"));
  EXPECT_FALSE(Locked("btn_emoji4"));
  EXPECT_TRUE(Locked("btn_emoji5"));
  ASSERT_TRUE(game.Tap("btn_open_emojis"));
  EXPECT_TRUE(menu().scrollViewEmojis->activeSelf());
  EXPECT_FALSE(menu().scrollView->activeSelf());
  // The locked emoji is tapped first. It sends nothing and leaves the picker open, so the next tap
  // can still reach emoji 4.
  ASSERT_TRUE(game.Tap("btn_emoji5"));
  ASSERT_TRUE(game.Tap("btn_emoji4"));
  EXPECT_EQ(sent.emojis, std::vector<int>{4});
}

TEST_F(Picker, APackBoughtOnTheSameScreenUnlocksItsButtonsAtOnce) {
  game.prefs().SetInt("money", 600);
  Open();
  ShopPackDescriptor* pack = nullptr;
  // The shop is built after the picker, whose buttons already show their locks, so the purchase
  // has to refresh them without a reload. The 600 coins cover the price of 500.
  EmojiShopController& shop = BuildEmojiShop();
  game.RunFrames(1);
  for (ShopPackDescriptor* p : shop.gameObject().GetComponentsInChildren<ShopPackDescriptor>(true))
    if (p->packName() == "TextsPack1") pack = p;
  ASSERT_NE(pack, nullptr);
  ASSERT_TRUE(shop.OnBuyPack(*pack));
  game.RunFrames(1);
  EXPECT_FALSE(Locked("btn_text3"));
  ASSERT_TRUE(game.Tap("btn_open_texts"));
  ASSERT_TRUE(game.Tap("btn_text3"));
  EXPECT_EQ(sent.texts, std::vector<int>{3});
}

TEST_F(Picker, StaysShutForTwoSecondsAfterASend) {
  Open();
  ASSERT_TRUE(game.Tap("btn_open_emojis"));
  ASSERT_TRUE(game.Tap("btn_emoji1"));
  EXPECT_FALSE(menu().canSendMessage);
  game.RunFor(1.8f);
  // The tap may fail or may land and open nothing. Both are accepted, and only an open picker is
  // an error.
  EXPECT_FALSE(game.Tap("btn_open_texts") && PickerOpen()) << "opened within the 2 s";
  EXPECT_FALSE(PickerOpen());
  // Calling the method directly goes round the button, so the lock has to be kept by OpenEmojis
  // itself.
  menu().OpenEmojis();
  EXPECT_FALSE(PickerOpen());
  // 1.8 s and 0.25 s make 2.05 s since the send, just past the lock.
  game.RunFor(0.25f);
  EXPECT_TRUE(menu().canSendMessage);
  ASSERT_TRUE(game.Tap("btn_open_texts"));
  EXPECT_TRUE(PickerOpen());
  // The lock is shared by both kinds: the emoji sent earlier held back the texts too, and now one
  // of each has gone out.
  ASSERT_TRUE(game.Tap("btn_text0"));
  EXPECT_EQ(sent.emojis, std::vector<int>{1});
  EXPECT_EQ(sent.texts, std::vector<int>{0});
}

TEST_F(Picker, TheLockEndsEvenWithThePickerHidden) {
  Open();
  menu().OpenTextButtons();
  menu().onReadyTextButtonClick(1);
  menu().readyTextPanel->Hide();  // the screen hides the picker meanwhile
  game.RunFor(2.1f);
  menu().readyTextPanel->Show();
  EXPECT_TRUE(menu().canSendMessage);
}

TEST_F(Picker, IsHiddenOutsideOnlinePlay) {
  Open(Menu::MODE::FAKE_ONLINE_MODE);
  EXPECT_FALSE(menu().readyTextPanel->activeSelf());
  EXPECT_FALSE(game.Tap("btn_open_texts"));
}

TEST_F(Picker, AReceivedMessageShowsOnItsSendersSideForTwoSeconds) {
  Open();
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  // Both players of a side share its bubble.
  struct Case {
    const char* sender;
    bool right;
  } cases[] = {{"0", false}, {"1", true}, {"2", false}, {"3", true}};
  // Each row ends 2.05 s after its message, with the bubble hidden again. The next row needs that,
  // since its sender is on the other side and it checks that the opposite bubble is off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender);
    menu().OnGetTextMessage(c.sender, "1");
    GameObject* shown = c.right ? menu().messageRight : menu().messageLeft;
    GameObject* other = c.right ? menu().messageLeft : menu().messageRight;
    EXPECT_EQ(BubbleText(shown), catalogue.text_messages[1]);
    EXPECT_FALSE(other->activeSelf());
    game.RunFor(1.9f);
    EXPECT_TRUE(shown->activeSelf());
    game.RunFor(0.15f);
    EXPECT_FALSE(shown->activeSelf());
  }

  // Emoji have a bubble of their own on each side, so showing one must not bring up the text
  // bubble.
  menu().OnGetEmojiMessage("1", "4");
  EXPECT_TRUE(menu().emojiRight->activeSelf());
  EXPECT_FALSE(menu().messageRight->activeSelf());
  EXPECT_EQ(menu().emojiRight->Find("Emoji")->GetComponent<Image>()->sprite, catalogue.text_emojis[4]);
  game.RunFor(2.05f);
  EXPECT_FALSE(menu().emojiRight->activeSelf());
}

TEST_F(Picker, IgnoresASenderOrMessageThatIsNotAKnownNumber) {
  Open();
  const std::string textCount = std::to_string(ReadyTextCatalogue::Current().text_messages.size());
  // The first row has bad senders and the second bad messages. "1a", " 1" and "1.5" start with or
  // contain a number but are not one as a whole, "99999999999" does not fit a 32-bit int, and
  // textCount is one past the last text.
  const std::pair<std::string, std::string> bad[] = {
      {"x", "1"}, {"", "1"}, {"-1", "1"}, {"4", "1"}, {"1a", "1"}, {" 1", "1"}, {"99999999999", "1"},
      {"0", "x"}, {"0", ""}, {"0", "-1"}, {"0", textCount}, {"0", "1.5"}};
  for (const auto& [sender, id] : bad) {
    menu().OnGetTextMessage(sender, id);
    // The emoji handler gets the same pairs, textCount included, so this check holds only while
    // there are no more emoji than texts.
    menu().OnGetEmojiMessage(sender, id);
    EXPECT_FALSE(menu().messageLeft->activeSelf() || menu().messageRight->activeSelf() ||
                 menu().emojiLeft->activeSelf() || menu().emojiRight->activeSelf())
        << "sender \"" << sender << "\", message \"" << id << "\"";
  }
}

// The first message sets the hiding for 2 s. The second arrives at 1.5 s, changes the text and
// does not extend that time, so at 2.1 s the bubble is gone although the newer message has had
// only about half a second.
TEST_F(Picker, ANewerMessageReplacesTheTextButTheEarlierHidingStands) {
  Open();
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  menu().OnGetTextMessage("0", "0");
  game.RunFor(1.5f);
  menu().OnGetTextMessage("0", "2");
  EXPECT_EQ(BubbleText(menu().messageLeft), catalogue.text_messages[2]);
  game.RunFor(0.6f);  // 2 s after the first message
  EXPECT_FALSE(menu().messageLeft->activeSelf());
}

// Nothing is called when the flag changes: the picker asks waitingForGoldenGoal as it runs, so one
// frame is enough to show or hide the notice.
TEST_F(Picker, TheGoldenGoalNoticeShowsExactlyWhileTheRoomWaitsForIt) {
  Open();
  EXPECT_FALSE(menu().tieText->activeSelf());
  goldenGoal = true;
  game.RunFrames(1);
  EXPECT_TRUE(menu().tieText->activeSelf());
  goldenGoal = false;
  game.RunFrames(1);
  EXPECT_FALSE(menu().tieText->activeSelf());
}

// ---- Across a restart ----

TEST(PacksProfile, ABoughtPackStaysUnlockedAfterARestart) {
  GameDriver game;
  game.prefs().SetInt("money", 1000);
  game.Load("Menu");
  game.RunFor(6);
  ASSERT_TRUE(game.Tap("btn_shop"));
  ASSERT_TRUE(game.Tap("btn_chat_shop"));
  ASSERT_TRUE(game.Tap("btn_emoji_packs"));
  ASSERT_TRUE(game.Tap("btn_buy_EmojisPack1"));

  // From here on the profile can only come from what was saved: 1000 coins less the pack's price
  // of 500.
  game.Relaunch();
  EXPECT_EQ(game.prefs().GetInt("money"), 500);
  game.Load("ChatPreview");  // the picker of an online screen
  game.RunFrames(1);
  ReadyTextMenuController& menu = *ReadyTextMenuController::instance;
  // Emoji 0 to 2 are free and 3 to 7 came with the pack, so the locks begin at 8.
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(menu.emoji_content_panel->Find("btn_emoji" + std::to_string(i) + "/Lock")->activeSelf(), i > 7) << i;
  // The unlock state is also asked for directly, at the last emoji of the pack and at the first
  // text that is not free, which an emoji pack must leave locked.
  EXPECT_TRUE(menu.readyText->isEmojiUnlocked(7));
  EXPECT_FALSE(menu.readyText->isTextUnlocked(3));

  Menu::mode = Menu::MODE::WORLDCUP;
  game.Load("Menu");
  game.RunFor(6);
  ASSERT_TRUE(game.Tap("btn_shop"));
  ASSERT_TRUE(game.Tap("btn_chat_shop"));
  ASSERT_TRUE(game.Tap("btn_emoji_packs"));
  EXPECT_EQ(game.Find("EmojisPack1")->GetComponent<ShopPackDescriptor>()->priceText->text, "Purchased");
  // The pack that was not bought keeps its price, so "Purchased" is tied to the one pack and not
  // to the whole shop.
  EXPECT_EQ(game.Find("EmojisPack2")->GetComponent<ShopPackDescriptor>()->priceText->text, "800");
}

}  // namespace

// ---- The content ----

TEST(PacksContent, AMistakeInTheCatalogueNamesItsField) {
  // Four texts and three emoji make 3 and 2 the highest valid ids, so text 4 and emoji 3 in the
  // cases are each one too far. The outer braces are left off so that each case can add its own
  // packs.
  const std::string texts = R"("texts": ["a", "b", "c", "d"], "emojis": ["emoji_smile", "emoji_laugh", "emoji_wink"])";
  const struct {
    const char* packs;
    // The path expected in the error, counted from 0. For a repeated name it points at the second
    // pack, the one that clashes.
    const char* field;
  } cases[] = {
      {R"([{"name": "P", "title": "", "price": 5, "items": []}])", "packs[0].title"},
      {R"([{"name": "P", "title": "A title far too long for a card", "price": 5, "items": []}])", "packs[0].title"},
      {R"([{"name": "P", "title": 7, "price": 5, "items": []}])", "packs[0].title"},
      {R"([{"name": "P", "price": 0, "items": []}])", "packs[0].price"},
      {R"([{"name": "P", "price": 5, "items": [{"type": "text", "id": 4}]}])", "packs[0].items[0].id"},
      {R"([{"name": "P", "price": 5, "items": [{"type": "emoji", "id": 3}]}])", "packs[0].items[0].id"},
      {R"([{"name": "P", "price": 5, "items": []}, {"name": "P", "price": 5, "items": []}])", "packs[1].name"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadyTextCatalogue::FromText("{" + texts + R"(, "packs": )" + c.packs + "}", &error)) << c.packs;
    // The colon after the field makes the whole path match, so an error that names something
    // deeper inside that field does not pass.
    EXPECT_NE(error.find(std::string("ready_texts.json: ") + c.field + ":"), std::string::npos) << error;
  }
  std::string error;
  // The same texts and emoji with a valid pack are accepted, which shows that the failures above
  // come from the packs. It also shows that an empty item list is allowed.
  auto ok = ReadyTextCatalogue::FromText("{" + texts + R"(, "packs": [{"name": "P", "price": 5, "items": []}]})", &error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->packs[0].title, "P") << "a pack without a title is called by its name";
}
