// The input-mapping layer: both players' key tables, refused conflicts, the stored form of a
// table, and which player a pad drives.
#include <gtest/gtest.h>

#include <set>

#include "engine/InputQueue.h"
#include "platform/InputMap.h"

namespace {

// The input state is shared by the whole process, so it is cleared on both sides of a test.
// Injected keys and pad events wait in a queue, and a test has to call Frame before Pressed, Held
// or Released can show them.
class InputMapTest : public ::testing::Test {
 protected:
  void SetUp() override { InputQueue::Clear(); }
  void TearDown() override { InputQueue::Clear(); }
  // A frame's input phase, as the engine runs it.
  static void Frame() { InputQueue::TakeFrameEvents(); }
};

TEST_F(InputMapTest, TheDefaultTablesNeverShareAKey) {
  std::set<Key> seen;
  // One set takes the keys of both tables, so a key used twice fails whether the repeat lies
  // within one player's table or between the two.
  for (int p = 0; p < InputMap::kPlayers; ++p)
    for (Key k : InputMap::DefaultBindings(p)) EXPECT_TRUE(seen.insert(k).second) << InputMap::KeyName(k);
  EXPECT_EQ(seen.size(), size_t(InputMap::kPlayers * InputMap::kActions));
  // The keys two people on one keyboard use.
  EXPECT_EQ(InputMap::Binding(0, Action::Kick), Key::F);
  EXPECT_EQ(InputMap::Binding(0, Action::Fire), Key::G);
  EXPECT_EQ(InputMap::Binding(1, Action::Jump), Key::Up);
  EXPECT_EQ(InputMap::Binding(1, Action::Kick), Key::K);
  EXPECT_EQ(InputMap::Binding(1, Action::Fire), Key::J);
}

TEST_F(InputMapTest, BindRefusesKeysThatAreTakenOrUnusable) {
  struct Case {
    int player;
    Action action;
    Key key;
    bool accepted;
  };
  // Every row is tried against the default tables, which are restored before each one. So the H
  // accepted for Kick in the first row is free again by the last, where only the player number is
  // at fault.
  const Case cases[] = {
      {0, Action::Kick, Key::H, true},       // a free key
      {0, Action::Kick, Key::F, true},       // the key it already has
      {0, Action::Kick, Key::G, false},      // the same player's fire
      {0, Action::Kick, Key::K, false},      // the other player's kick
      {1, Action::Left, Key::A, false},      // the other player's left
      {0, Action::Jump, Key::F11, false},    // the full-screen key
      {0, Action::Jump, Key::Unknown, false},
      {0, Action::Jump, Key::Count, false},
      {2, Action::Jump, Key::H, false},      // no third player
  };
  for (const Case& c : cases) {
    // The rows include Unknown and Count, so KeyName must return a string for values that are not
    // real keys.
    SCOPED_TRACE(InputMap::KeyName(c.key) + " for player " + std::to_string(c.player + 1));
    InputMap::ResetBindings();
    std::string why;
    EXPECT_EQ(InputMap::Bind(c.player, c.action, c.key, &why), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(InputMap::Binding(c.player, c.action), c.key);
    } else {
      EXPECT_FALSE(why.empty());
      // A refusal must leave the table as it was. The table is read only for players 0 and 1,
      // since index 2 has none.
      if (c.player < 2) EXPECT_EQ(InputMap::BindingsOf(c.player), InputMap::DefaultBindings(c.player));
    }
  }
  InputMap::ResetBindings();
  std::string why;
  EXPECT_FALSE(InputMap::Bind(0, Action::Kick, Key::K, &why));
  // Players are counted from 0 in the code but from 1 in messages, so the owner of K, index 1, is
  // named as player 2.
  EXPECT_EQ(why, "K is already Kick of player 2");
}

TEST_F(InputMapTest, SetBindingsRefusesAnOverlappingTableWhole) {
  // Two kinds of overlap are tried: a table that gives Kick and Fire the same key, and one that
  // takes a key from the other player. Neither may be stored in part, so player 1 still has the
  // defaults afterwards.
  InputMap::Bindings repeats = InputMap::DefaultBindings(0);
  repeats[size_t(Action::Fire)] = repeats[size_t(Action::Kick)];
  EXPECT_FALSE(InputMap::SetBindings(0, repeats));
  InputMap::Bindings theirs = InputMap::DefaultBindings(0);
  theirs[size_t(Action::Left)] = Key::Left;  // player 2's left
  EXPECT_FALSE(InputMap::SetBindings(0, theirs));
  EXPECT_EQ(InputMap::BindingsOf(0), InputMap::DefaultBindings(0));
}

TEST_F(InputMapTest, ATableSurvivesItsTextAndDamagedTextReadsAsNothing) {
  InputMap::Bindings table = InputMap::DefaultBindings(1);
  // One key is changed from the defaults, so a Decode that merely handed back a default table
  // would not pass.
  table[size_t(Action::Kick)] = Key::F12;
  InputMap::Bindings read{};
  ASSERT_TRUE(InputMap::Decode(InputMap::Encode(table), &read));
  EXPECT_EQ(read, table);
  const std::string good = InputMap::Encode(table);
  // In order: empty text, a single action, a complete table with an action repeated, one cut short
  // by two characters, an unknown key name, a complete table with an unknown action added, and a
  // wrong separator. A table is accepted only when each action appears exactly once with a known
  // key.
  for (const std::string& bad : {std::string(), std::string("left=A"), good + ",left=B", good.substr(0, good.size() - 2),
                                 std::string("left=A,right=D,jump=W,kick=F,fire=G,item1=1,item2=2,pause=nokey"),
                                 std::string("left=A,right=D,jump=W,kick=F,fire=G,item1=1,item2=2,pause=P,x=Q"),
                                 std::string("left=A;right=D")}) {
    // Filled with valid bindings first, to show that a failed Decode leaves the caller's table
    // alone and does not overwrite it with the entries it managed to read.
    InputMap::Bindings out = InputMap::DefaultBindings(0);
    EXPECT_FALSE(InputMap::Decode(bad, &out)) << bad;
    EXPECT_EQ(out, InputMap::DefaultBindings(0));
  }
}

TEST_F(InputMapTest, PlayingAloneBothTablesAndTheOldJumpKeyPlayer1) {
  // A is player 1's left and the left arrow is player 2's. With one person playing, both must
  // drive player 0, for the press as well as the release.
  for (Key k : {Key::A, Key::Left}) {
    Input::InjectKey(k, true);
    Frame();
    EXPECT_TRUE(InputMap::Pressed(0, Action::Left));
    Input::InjectKey(k, false);
    Frame();
    EXPECT_TRUE(InputMap::Released(0, Action::Left));
  }
  // L is accepted as a further jump key, beside the ones in the two tables.
  Input::InjectKey(Key::L, true);
  Frame();
  EXPECT_TRUE(InputMap::Held(0, Action::Jump));
  Input::InjectKey(Key::L, false);
  Frame();
  // Two people: each plays only their own keys.
  InputMap::SetActivePlayers(2);
  // The same arrow key that moved player 0 above now belongs to player 1 alone.
  Input::InjectKey(Key::Left, true);
  Frame();
  EXPECT_FALSE(InputMap::Held(0, Action::Left));
  EXPECT_TRUE(InputMap::Held(1, Action::Left));
}

TEST_F(InputMapTest, PadsPlayInTheOrderTheyArePluggedAndTheSecondOnlyInAMatchForTwo) {
  // The pad numbers are only identities. The order of arrival decides, so pad 7 gets player 0
  // although 3 is the lower number.
  InputMap::PadAdded(7);
  InputMap::PadAdded(3);
  InputMap::PadAdded(7);  // a second report of the same pad changes nothing
  EXPECT_EQ(InputMap::padCount(), 2);
  EXPECT_EQ(InputMap::PlayerOfPad(7), 0);
  EXPECT_EQ(InputMap::PlayerOfPad(3), -1);  // one person plays: the second pad is ignored
  // The button goes down while the pad drives nobody, so neither player may jump.
  InputMap::InjectPadButton(3, PadButton::A, true);
  Frame();
  EXPECT_FALSE(InputMap::Held(0, Action::Jump));
  EXPECT_FALSE(InputMap::Held(1, Action::Jump));

  InputMap::SetActivePlayers(2);
  EXPECT_EQ(InputMap::PlayerOfPad(3), 1);
  InputMap::InjectPadButton(3, PadButton::X, true);
  Frame();
  EXPECT_TRUE(InputMap::Pressed(1, Action::Kick));
  EXPECT_FALSE(InputMap::Held(0, Action::Kick));

  // A is let go before the pad moves up, leaving only X down. Otherwise pad 3 would hold Jump for
  // player 0 itself, and the check below could not tell whether the removed pad 7 was heard.
  InputMap::InjectPadButton(3, PadButton::A, false);
  InputMap::PadRemoved(7);  // the later pad moves up to player 1
  EXPECT_EQ(InputMap::PlayerOfPad(3), 0);
  EXPECT_EQ(InputMap::PlayerOfPad(7), -1);
  InputMap::InjectPadButton(7, PadButton::A, true);  // a pad that is gone is not heard
  Frame();
  EXPECT_FALSE(InputMap::Held(0, Action::Jump));
  EXPECT_TRUE(InputMap::Held(0, Action::Kick));  // pad 3 still holds its kick, now as player 1
}

TEST_F(InputMapTest, TheStickRunsPastItsDeadZoneAndAQuickTapIsNotLost) {
  InputMap::PadAdded(1);
  struct Case {
    float x;
    bool left, right;
  };
  // The cases run one after another on the same pad, so each must also undo the one before: going
  // from 0.9 to -1.0 has to drop Right as it takes Left, and the final 0 must stop the run.
  // Readings of 0.2 and -0.3 lie within the dead zone and count as no movement.
  for (const Case& c : {Case{0.2f, false, false}, Case{-0.3f, false, false}, Case{0.9f, false, true},
                        Case{-1.0f, true, false}, Case{0.0f, false, false}}) {
    InputMap::InjectPadAxis(1, c.x, 0);
    Frame();
    EXPECT_EQ(InputMap::Held(0, Action::Left), c.left) << c.x;
    EXPECT_EQ(InputMap::Held(0, Action::Right), c.right) << c.x;
  }
  // Press and release both arrive before one frame. The press is reported in that frame and the
  // release in the next, so a tap shorter than a frame still makes the player jump.
  InputMap::InjectPadButton(1, PadButton::A, true);
  InputMap::InjectPadButton(1, PadButton::A, false);
  Frame();
  EXPECT_TRUE(InputMap::Pressed(0, Action::Jump));
  Frame();
  EXPECT_TRUE(InputMap::Released(0, Action::Jump));
  EXPECT_FALSE(InputMap::Held(0, Action::Jump));
}

}  // namespace
