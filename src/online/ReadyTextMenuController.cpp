/*
 * Runs the picker for texts and emoji, the bubbles that show received ones and the golden-goal
 * notice, and builds the objects they need. BuildReadyTextMenu wires everything first; on an
 * online screen OnStart then fills the two lists through BuildButtons. A tap goes through Send to
 * the screen's callback and shows no bubble itself; a received message goes through sideOfPlayer
 * to a bubble. Both paths use the list index as the message id. Send clears canSendMessage, a
 * timed sequence sets it again, and the open methods check it.
 */
#include "online/ReadyTextMenuController.h"

#include <charconv>

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "online/ReadyTextCatalogue.h"
#include "platform/Log.h"
#include "platform/Time.h"

static StaticReset resetReadyTextMenu([] { ReadyTextMenuController::instance = nullptr; });

namespace {

// A whole decimal number and nothing else ("3", not "3a", " 3" or "").
std::optional<int> ParseIndex(std::string_view text) {
  // from_chars skips no spaces and stops at the first character that does not fit, so ptr != end
  // rejects "3a". A minus sign does pass: "-1" gives -1, which the range check on message ids
  // turns away.
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

void ReadyTextMenuController::OnCreate() {
  if (!instance) instance = this;
}

void ReadyTextMenuController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ReadyTextMenuController::OnStart() {
  // Takes the slot if the controller that held it during OnCreate has been destroyed since.
  if (!instance) instance = this;
  // Offline only the picker panel is hidden: OnStart leaves the lists unbuilt, and built() goes on
  // returning false.
  if (Menu::mode != Menu::MODE::ONLINE_MODE) {
    if (readyTextPanel) readyTextPanel->Hide();
    return;
  }
  BuildButtons();
}

void ReadyTextMenuController::BuildButtons() {
  // Without the unlocked sets or either list nothing changes, not even built_.
  if (!readyText || !text_content_panel || !emoji_content_panel) return;
  ReadyText& rt = *readyText;
  // Read the profile again before any button is made, so a pack bought a moment ago loses its
  // locks in this pass.
  rt.ReloadUnlockedMessages();
  built_ = true;
  // Empty both lists first; a second call would otherwise add every button twice.
  for (GameObject* list : {text_content_panel, emoji_content_panel})
    for (GameObject* child : list->transform.children()) {
      child->Hide();  // out of the list's layout at once; gone at the end of the frame
      Destroy(child);
    }

  for (int i = 0; i < int(rt.text_messages.size()); ++i) {
    Button& b = textButtonTemplate(*text_content_panel);
    b.gameObject().name = "btn_text" + std::to_string(i);
    if (GameObject* t = b.gameObject().Find("Text")) t->GetComponent<Label>()->text = rt.text_messages[size_t(i)];
    // A locked item keeps its lock picture and gets no click handler, so it can be seen but not
    // sent. The handler copies i, which is the id that goes to the room.
    if (rt.isTextUnlocked(i)) {
      b.onClick.Add([this, i] { onReadyTextButtonClick(i); });
      if (GameObject* lock = b.gameObject().Find("Lock")) lock->Hide();
    }
  }
  for (int i = 0; i < int(rt.text_emojis.size()); ++i) {
    Button& b = emojiButtonTemplate(*emoji_content_panel);
    b.gameObject().name = "btn_emoji" + std::to_string(i);
    if (GameObject* e = b.gameObject().Find("Emoji")) e->GetComponent<Image>()->sprite = rt.text_emojis[size_t(i)];
    if (rt.isEmojiUnlocked(i)) {
      b.onClick.Add([this, i] { onEmojiButtonClick(i); });
      if (GameObject* lock = b.gameObject().Find("Lock")) lock->Hide();
    }
  }
}

void ReadyTextMenuController::OpenTextButtons() {
  // For 2 s after a send the tap is dropped without a sound and the open control stays as it is.
  if (!canSendMessage) return;
  Sounds().Play(Sounds().buttonClick);
  openButton->Hide();
  exitButton->Show();
  scrollView->Show();
  scrollViewEmojis->Hide();
}

void ReadyTextMenuController::OpenEmojis() {
  if (!canSendMessage) return;
  Sounds().Play(Sounds().buttonClick);
  openButton->Hide();
  exitButton->Show();
  scrollViewEmojis->Show();
  scrollView->Hide();
}

// Plays no sound, because Send calls it after playing the click itself; the exit button adds its
// own.
void ReadyTextMenuController::ExitTextButtons() {
  exitButton->Hide();
  scrollView->Hide();
  scrollViewEmojis->Hide();
  openButton->Show();
}

void ReadyTextMenuController::onReadyTextButtonClick(int index) { Send(true, index); }
void ReadyTextMenuController::onEmojiButtonClick(int index) { Send(false, index); }

// The picker is closed and locked before the callback runs, so an attempt to open it from inside
// the callback is already refused. An unset callback still costs the 2-s lock. A send at t = 10 s
// frees the picker at t = 12 s.
void ReadyTextMenuController::Send(bool text, int index) {
  Sounds().Play(Sounds().buttonClick);
  ExitTextButtons();
  canSendMessage = false;
  if (text && onSendText) onSendText(index);
  if (!text && onSendEmoji) onSendEmoji(index);
  StartSequence(waitUnlockSending());
}

Sequence ReadyTextMenuController::waitUnlockSending() {
  co_await Wait(kLockSeconds);
  canSendMessage = true;
}

void ReadyTextMenuController::OnGetTextMessage(std::string_view sender, std::string_view messageID) {
  // Both texts must parse before sideOfPlayer is asked; sender is a position in the player order,
  // not a side.
  const std::optional<int> who = ParseIndex(sender), id = ParseIndex(messageID);
  if (!who || !id || !sideOfPlayer) return;
  const std::optional<int> side = sideOfPlayer(*who);
  if (!side) return;
  ShowTextBubble(*side, *id);
}

void ReadyTextMenuController::OnGetEmojiMessage(std::string_view sender, std::string_view messageID) {
  const std::optional<int> who = ParseIndex(sender), id = ParseIndex(messageID);
  if (!who || !id || !sideOfPlayer) return;
  const std::optional<int> side = sideOfPlayer(*who);
  if (!side) return;
  ShowEmojiBubble(*side, *id);
}

bool ReadyTextMenuController::ShowTextBubble(int side, int messageID) {
  // With 20 texts the ids 0..19 pass. The check protects the index below, as an id from the room
  // has only been parsed so far.
  if (!readyText || messageID < 0 || messageID >= int(readyText->text_messages.size())) return false;
  GameObject* bubble = side != 0 ? messageRight : messageLeft;
  if (!bubble) return false;
  if (GameObject* t = bubble->Find("Text")) t->GetComponent<Label>()->text = readyText->text_messages[size_t(messageID)];
  bubble->Show();
  StartSequence(waitHideBubble(bubble));
  return true;
}

bool ReadyTextMenuController::ShowEmojiBubble(int side, int messageID) {
  if (!readyText || messageID < 0 || messageID >= int(readyText->text_emojis.size())) return false;
  GameObject* bubble = side != 0 ? emojiRight : emojiLeft;
  if (!bubble) return false;
  if (GameObject* e = bubble->Find("Emoji")) e->GetComponent<Image>()->sprite = readyText->text_emojis[size_t(messageID)];
  bubble->Show();
  StartSequence(waitHideBubble(bubble));
  return true;
}

// Each message hides its bubble 2 s after it came, also when a newer one has replaced it since.
Sequence ReadyTextMenuController::waitHideBubble(GameObject* bubble) {
  // With messages at 0 s and 1.5 s the first timer hides the bubble at 2 s, when the second has
  // shown for 0.5 s.
  co_await Wait(kBubbleSeconds);
  bubble->Hide();
}

void ReadyTextMenuController::OnFrame() {
  if (Menu::mode != Menu::MODE::ONLINE_MODE || !tieText) return;
  // An unset callback counts as not waiting. The state is compared first so that SetActive runs
  // only on a change, not every frame.
  const bool waiting = waitingForGoldenGoal && waitingForGoldenGoal();
  if (tieText->activeSelf() != waiting) tieText->SetActive(waiting);
}

// ---- Scene ----

namespace {

using namespace ui;

// A text cell of 262 plus the list's padding of 6 on each side gives 274, the inner width List
// leaves (310 - 36). Three emoji cells and two gaps take 3 * 76 + 2 * 6 = 240 and fit too.
constexpr Vec2 kTextCell{262, 54}, kEmojiCell{76, 76};
constexpr Vec2 kListSize{310, 380};

Button& TextButton(GameObject& content) {
  Button& b = MakeButton(content, "btn_text", "button_blue", "", kCenter, {}, kTextCell);
  Label& text = MakeLabel(b.gameObject(), "Text", "", kCenter, {-6, 2}, {kTextCell.x - 60, 44}, 26, TextFont::Bold);
  text.bestFit = true;
  text.outlineWidth = 1.5f;
  text.outlineColor = {0, 0, 0, 0.55f};
  MakeImage(b.gameObject(), "Lock", "icon_lock", kRight, {-8, 0}, {42, 42}).raycastTarget = false;
  return b;
}

Button& EmojiButton(GameObject& content) {
  Button& b = MakeButton(content, "btn_emoji", "button_round_blue", "", kCenter, {}, kEmojiCell);
  MakeImage(b.gameObject(), "Emoji", "", kCenter, {0, 2}, {58, 58}).raycastTarget = false;
  MakeImage(b.gameObject(), "Lock", "icon_lock", kBottomRight, {4, -4}, {34, 34}).raycastTarget = false;
  return b;
}

GameObject& List(GameObject& panel, const std::string& name, const std::string& title, Vec2 anchor, Vec2 position,
                 Vec2 cell, int perRow, GameObject** content) {
  GameObject& frame = MakeGroup(panel, name, anchor, position, kListSize);
  frame.AddComponent<Image>().sprite = "panel_small";
  Label& heading = MakeLabel(frame, "txt_title", title, kTop, {0, -10}, {kListSize.x - 40, 50}, 40, TextFont::Display);
  heading.bestFit = true;
  // Below the header band, inside the frame's rim.
  GameObject& listObj = MakeGroup(frame, "list", kBottom, {0, 18}, {kListSize.x - 36, kListSize.y - 104});
  listObj.AddComponent<Image>().color = {0.05f, 0.09f, 0.22f, 0.12f};  // catches drags between the buttons
  ScrollList& list = listObj.AddComponent<ScrollList>();
  list.cellSize = cell;
  list.lineCount = perRow;
  list.spacing = {6, 6};
  list.padding = 6;
  *content = &list.content();
  frame.Hide();
  return frame;
}

// A bubble with its tail towards its side's character; the text or emoji sits in the body.
GameObject& Bubble(GameObject& parent, const std::string& name, bool right, Vec2 anchor, Vec2 position, Vec2 size) {
  Image& img = MakeImage(parent, name, right ? "bubble_right" : "bubble_left", anchor, position, size);
  img.preserveAspect = false;
  img.raycastTarget = false;
  img.gameObject().Hide();
  return img.gameObject();
}

}  // namespace

ReadyTextMenuController& BuildReadyTextMenu(GameObject& parent, const ReadyTextMenuLayout& layout) {
  GameObject& root = CreateObject("ReadyTextMenu", &parent);
  RectTransform::Of(root).Stretch();
  // Both components sit on root, not on readyTextPanel: hiding the panel offline must not stop
  // OnFrame and the timed sequences.
  ReadyTextMenuController& menu = root.AddComponent<ReadyTextMenuController>();
  ReadyText& rt = root.AddComponent<ReadyText>();
  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  // These are copies; a later SetCurrent does not reach a menu that is already built.
  rt.text_messages = catalogue.text_messages;
  rt.text_emojis = catalogue.text_emojis;
  rt.packDescriptors = catalogue.packs;
  menu.readyText = &rt;
  menu.textButtonTemplate = TextButton;
  menu.emojiButtonTemplate = EmojiButton;

  // Bubbles first, so an open list draws over them.
  const Vec2 textBubble{300, 124}, emojiBubble{170, 124};
  for (bool right : {false, true}) {
    const Vec2 anchor = right ? layout.rightBubbleAnchor : layout.leftBubbleAnchor;
    const Vec2 at = right ? layout.rightBubblePosition : layout.leftBubblePosition;
    GameObject& text = Bubble(root, right ? "messageRight" : "messageLeft", right, anchor, at, textBubble);
    Label& label = MakeLabel(text, "Text", "", kTop, {0, -10}, {textBubble.x - 40, 70}, 32, TextFont::Display);
    label.color = Color::FromHex("#23304f");
    label.outlineWidth = 0;
    label.shadowOffset = {};
    label.bestFit = true;
    GameObject& emoji = Bubble(root, right ? "emojiRight" : "emojiLeft", right, anchor, at, emojiBubble);
    MakeImage(emoji, "Emoji", "", kTop, {0, -4}, {84, 84}).raycastTarget = false;
    (right ? menu.messageRight : menu.messageLeft) = &text;
    (right ? menu.emojiRight : menu.emojiLeft) = &emoji;
  }

  Label& tie = MakeLabel(root, "tieText", "GOLDEN GOAL! NEXT GOAL WINS", layout.tieAnchor, layout.tiePosition,
                         {640, 48}, 40, TextFont::Display);
  tie.color = Color::FromHex("#ffd43b");
  tie.bestFit = true;
  tie.gameObject().Hide();
  menu.tieText = &tie.gameObject();

  GameObject& panel = CreateObject("readyTextPanel", &root);
  RectTransform::Of(panel).Stretch();
  menu.readyTextPanel = &panel;

  GameObject& open = MakeGroup(panel, "openButton", layout.openAnchor, layout.openPosition, {140, 66});
  Button& chat = MakeIconButton(open, "btn_open_texts", "button_round_blue", "icon_chat", kLeft, {0, 0}, 66);
  chat.onClick.Add([&menu] { menu.OpenTextButtons(); });
  Button& emojis = MakeIconButton(open, "btn_open_emojis", "button_round_yellow", "icon_emoji", kRight, {0, 0}, 66);
  emojis.onClick.Add([&menu] { menu.OpenEmojis(); });
  menu.openButton = &open;

  // Takes the place of the two open buttons, at the same anchor and position; one is shown while
  // the other is hidden.
  Button& exit = MakeIconButton(panel, "btn_exit_texts", "button_round_red", "icon_close", layout.openAnchor,
                                layout.openPosition, 66);
  exit.onClick.Add([&menu] {
    Sounds().Play(Sounds().buttonClick);
    menu.ExitTextButtons();
  });
  exit.gameObject().Hide();
  menu.exitButton = &exit.gameObject();

  // List hands back the hidden frame and writes the scroll content into the panel pointer, where
  // BuildButtons later adds its buttons: texts one to a line, emoji three.
  menu.scrollView = &List(panel, "scrollView", "READY TEXTS", layout.listAnchor, layout.listPosition, kTextCell, 1,
                          &menu.text_content_panel);
  menu.scrollViewEmojis = &List(panel, "scrollViewEmojis", "EMOJI", layout.listAnchor, layout.listPosition, kEmojiCell,
                                3, &menu.emoji_content_panel);
  return menu;
}
