/*
 * Edits one line of UTF-8 text and shows it through two labels, one for the text and one for the
 * placeholder. Typed and assigned text both pass through Append, which filters it, and Refresh
 * then copies the state to the labels. The field's own focus flag is kept in step with the focused
 * field in UISystem. Only user edits raise onValueChanged, and only EndEdit raises onEndEdit.
 */
#include "engine/UISystem.h"

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not a valid one.
size_t SequenceLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: C3 (hex) starts a sequence of 2 bytes. A
  // continuation byte in first place gives 0.
  const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Counts the bytes that are not continuation bytes, so "é", stored as C3 A9, is one character.
size_t CharacterCount(std::string_view s) {
  size_t count = 0;
  for (char ch : s) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return count;
}

bool IsAsciiAlnum(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

}  // namespace

void InputField::OnCreate() {
  auto makeLabel = [&](const char* name, Color c) -> Label& {
    GameObject& obj = CreateObject(name, &gameObject());
    RectTransform::Of(obj).Stretch(14, 6, 14, 6);
    Label& label = obj.AddComponent<Label>();
    label.alignment = TextAnchor::MiddleLeft;
    label.wrap = false;
    label.color = c;
    return label;
  };
  // Labels assigned beforehand are kept; only absent ones are made.
  if (!textLabel) textLabel = &makeLabel("Text", Color{0.1f, 0.1f, 0.12f, 1});
  if (!placeholder) placeholder = &makeLabel("Placeholder", Color{0.1f, 0.1f, 0.12f, 0.45f});
  Refresh();
}

void InputField::OnFrame() { Refresh(); }

void InputField::OnDisable() {
  // Hidden while editing: editing stops quietly, as the screen holding it has gone.
  if (!focused_) return;
  focused_ = false;
  if (UISystem::Get().focusedField() == this) UISystem::Get().SetFocus(nullptr);
  Refresh();
}

// Filters and limits the value like typing, but does not raise onValueChanged.
void InputField::SetText(std::string_view value) {
  text_.clear();
  Append(value);
  Refresh();
}

void InputField::Focus() {
  if (focused_ || !interactable || !isActiveAndEnabled()) return;
  // Set before UISystem is told, so a nested call to Focus returns at once.
  focused_ = true;
  UISystem::Get().SetFocus(this);
  Refresh();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared first, so an EndEdit reached from SetFocus or the callback does nothing and onEndEdit
  // is raised once.
  focused_ = false;
  if (UISystem::Get().focusedField() == this) UISystem::Get().SetFocus(nullptr);
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view utf8) {
  if (Append(utf8)) {
    Refresh();
    onValueChanged.Invoke(text_);
  }
}

void InputField::PressKey(Key key) {
  if (key == Key::Return) {
    EndEdit();
  } else if (key == Key::Backspace && !text_.empty()) {
    // Steps back over continuation bytes to remove a whole character: in 61 C3 A9 the cut moves
    // from 2 to 1 and leaves "a".
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    text_.erase(cut);
    Refresh();
    onValueChanged.Invoke(text_);
  }
}

// Returns whether anything was added, which Type uses to decide on the callback. The rules apply
// character by character as the text grows, so "1-2" in an empty integer field leaves "12".
bool InputField::Append(std::string_view utf8) {
  bool added = false;
  size_t count = CharacterCount(text_);
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(utf8, i);
    if (n == 0) {  // a broken byte is skipped, the rest still goes in
      ++i;
      continue;
    }
    const std::string_view ch = utf8.substr(i, n);
    i += n;
    const bool control = n == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F);
    bool allowed = !control;
    if (contentType == ContentType::IntegerNumber)
      allowed = n == 1 && ((ch[0] >= '0' && ch[0] <= '9') || (ch[0] == '-' && text_.empty()));
    else if (contentType == ContentType::Alphanumeric)
      allowed = n == 1 && IsAsciiAlnum(ch[0]);
    if (!allowed) continue;
    // Tested after the filter, so rejected characters use up none of the limit. A limit of 0 or
    // less means no limit.
    if (characterLimit > 0 && count >= size_t(characterLimit)) break;
    text_ += ch;
    ++count;
    added = true;
  }
  return added;
}

void InputField::Refresh() {
  if (Label* label = textLabel.get()) {
    label->text = text_;
    label->caret_ = focused_;
  }
  if (Label* label = placeholder.get()) {
    if (!placeholderText.empty()) label->text = placeholderText;
    // The placeholder gives way as soon as the field has focus, even while it is empty.
    label->gameObject().SetActive(text_.empty() && !focused_);
  }
}
