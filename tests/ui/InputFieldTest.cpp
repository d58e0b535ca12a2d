// Typing into input fields: focus, typed text, Backspace, Return, the character limit and the
// content types.
#include <vector>

#include "UITestFixture.h"

namespace {

// The 400 x 60 field around kField covers x 440 to 840 and y 370 to 430, so a tap at kElsewhere
// misses it.
constexpr Vec2 kField{640, 400}, kElsewhere{100, 100};

class InputFieldTest : public UITest {
 protected:
  InputField& MakeField() {
    GameObject& obj = MakeRect("RoomCode", MakeCanvas(), kField, {400, 60});
    obj.AddComponent<Image>();
    InputField& field = obj.AddComponent<InputField>();
    field.placeholderText = "Room code";
    // Each end of editing appends its text to the fixture's list, so a test checks both the text
    // and how often editing ended.
    field.onEndEdit.Add([this](const std::string& text) { ended.push_back(text); });
    return field;
  }
  // Runs frames after each call, so two calls never share a frame. Tests about order within one
  // frame inject directly instead.
  static void Type(const char* text) {
    Input::InjectText(text);
    RunFrames();
  }
  static void Press(Key k) {
    Input::InjectKey(k, true);
    Input::InjectKey(k, false);
    RunFrames(2);
  }
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, ClickFocusesTypingBackspaceAndReturnEdit) {
  InputField& field = MakeField();
  // MakeField sets only the placeholder's text; the label that shows it is expected to exist once
  // a frame has run.
  RunFrames();
  ASSERT_TRUE(field.placeholder);
  EXPECT_TRUE(field.placeholder->gameObject().activeSelf());
  EXPECT_EQ(field.placeholder->text, "Room code");

  Type("ignored");  // nothing is focused yet
  EXPECT_EQ(field.text(), "");
  Tap(0, kField);
  EXPECT_TRUE(field.focused());
  EXPECT_TRUE(UISystem::Get().wantsTextInput());
  Type("ab");
  Type("c");
  Press(Key::Backspace);
  EXPECT_EQ(field.text(), "ab");
  EXPECT_EQ(field.textLabel->text, "ab");
  EXPECT_FALSE(field.placeholder->gameObject().activeSelf());

  Press(Key::Return);
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
  Type("z");
  EXPECT_EQ(field.text(), "ab") << "no typing after editing ended";
}

TEST_F(InputFieldTest, TextAndBackspaceKeepTheirOrderWithinAFrame) {
  InputField& field = MakeField();
  Tap(0, kField);
  // Replayed in order, "12" loses both characters and "3" remains. Handling all text before the
  // keys would leave "1", and all keys before the text "123".
  Input::InjectText("12");
  Input::InjectKey(Key::Backspace, true);
  Input::InjectKey(Key::Backspace, true);  // a held key repeats
  Input::InjectText("3");
  RunFrames();
  EXPECT_EQ(field.text(), "3");
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
  InputField& field = MakeField();
  Tap(0, kField);
  Type("x1");
  Tap(0, kElsewhere);
  EXPECT_FALSE(field.focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"x1"}));
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTypedText) {
  struct Case {
    ContentType type;
    int limit;
    std::vector<std::string> typed;
    std::string expected;
  };
  // Each typed string goes in by its own Type call, and a limit of 0 means none. For "-12a3" then
  // "-4" the field first holds "-123"; the second minus is no longer at the start, so only the 4
  // is added. The literal "\xfe" "b" is split because b would otherwise be read as another hex
  // digit.
  const Case cases[] = {
      {ContentType::Standard, 0, {"Hi there!"}, "Hi there!"},
      {ContentType::Standard, 5, {"abc", "defg"}, "abcde"},
      {ContentType::Standard, 3, {"héllo"}, "hél"},  // the limit counts characters, not bytes
      {ContentType::Standard, 0, {"a\tb\nc"}, "abc"},  // control characters are dropped
      {ContentType::Standard, 0, {"a\xff\xfe" "b", "\xc3"}, "ab"},  // broken UTF-8 is dropped
      {ContentType::IntegerNumber, 0, {"-12a3", "-4"}, "-1234"},  // a minus sign only first
      {ContentType::IntegerNumber, 4, {"123456"}, "1234"},
      {ContentType::Alphanumeric, 0, {"ab-C 9_é"}, "abC9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Engine::Get().Reset();
    InputField& field = MakeField();
    // Type and limit are set before the tap, so they already apply to the first character typed.
    field.contentType = c.type;
    field.characterLimit = c.limit;
    Tap(0, kField);
    for (const std::string& t : c.typed) Type(t.c_str());
    EXPECT_EQ(field.text(), c.expected);
  }
}

TEST_F(InputFieldTest, HiddenOrNonInteractableFieldsTakeNoText) {
  InputField& field = MakeField();
  field.interactable = false;
  Tap(0, kField);
  EXPECT_FALSE(field.focused());
  field.interactable = true;
  Tap(0, kField);
  ASSERT_TRUE(field.focused());
  // Hiding the focused field must also clear the focus in UISystem, otherwise the text typed next
  // would still land in a field nobody can see.
  field.gameObject().Hide();
  RunFrames();
  EXPECT_EQ(UISystem::Get().focusedField(), nullptr);
  Type("x");
  EXPECT_EQ(field.text(), "");
}

}  // namespace
