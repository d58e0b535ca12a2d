#pragma once
// The ready-text picker of an online screen and the speech bubbles on both sides of the pitch.
// The open control shows the list of texts or of emoji; a tap on an unlocked one hands its id to
// onSendText / onSendEmoji (the room client sends it), closes the picker and keeps it shut for
// 2 s. A message the room relays back is shown for 2 s in the bubble of its sender's side.
//
// The controller's own object must stay active for the whole screen: the 2-s lock and the bubble
// hiding are its timed sequences. Build it with BuildReadyTextMenu.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "online/ReadyText.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class ReadyTextMenuController : public Component {
 public:
  static inline ReadyTextMenuController* instance = nullptr;
  static constexpr float kLockSeconds = 2;    // how long the picker stays shut after a send
  static constexpr float kBubbleSeconds = 2;  // how long a received message shows

  // A button for the text or emoji list: builds one under the list's content and returns it.
  // It must have a child named "Lock" (shown while the item is locked) and, for texts, a label
  // named "Text"; for emoji, an image named "Emoji".
  using ButtonTemplate = std::function<Button&(GameObject& content)>;

  // Set by the scene.
  ButtonTemplate textButtonTemplate, emojiButtonTemplate;
  GameObject* text_content_panel = nullptr;  // content of scrollView
  GameObject* emoji_content_panel = nullptr;  // content of scrollViewEmojis
  GameObject* scrollView = nullptr;
  GameObject* scrollViewEmojis = nullptr;
  GameObject* openButton = nullptr;
  GameObject* exitButton = nullptr;
  GameObject* readyTextPanel = nullptr;
  GameObject* messageLeft = nullptr;  // text bubbles: a picture with a label child "Text"
  GameObject* messageRight = nullptr;
  GameObject* emojiLeft = nullptr;  // emoji bubbles: a picture with an image child "Emoji"
  GameObject* emojiRight = nullptr;
  GameObject* tieText = nullptr;  // the golden-goal notice
  Ref<ReadyText> readyText;       // the catalogue and the unlocked sets

  bool canSendMessage = true;

  // Set by the screen that owns the room. A pick goes out as "send_message" / "send_emoji" with
  // the id.
  std::function<void(int textId)> onSendText;
  std::function<void(int emojiId)> onSendEmoji;
  // The side (0 left, anything else right) of the player at this position of the room's player
  // order; empty when there is no such player.
  std::function<std::optional<int>(int playerIndex)> sideOfPlayer;
  // Whether the room waits for a golden goal (the notice shows exactly then).
  std::function<bool()> waitingForGoldenGoal;

  void OpenTextButtons();
  void OpenEmojis();
  void ExitTextButtons();
  void onReadyTextButtonClick(int index);
  void onEmojiButtonClick(int index);

  // From "message_broadcast" / "emoji_broadcast": sender and messageID as the room sends them
  // (decimal texts). Anything not a number, or out of range, is ignored.
  void OnGetTextMessage(std::string_view sender, std::string_view messageID);
  void OnGetEmojiMessage(std::string_view sender, std::string_view messageID);

  // Shows a message in the bubble of a side (0 left, else right) for 2 s; false when the id is
  // not in the catalogue.
  bool ShowTextBubble(int side, int messageID);
  bool ShowEmojiBubble(int side, int messageID);

  // Fills both lists again from the catalogue and the unlocked sets (after a purchase).
  void BuildButtons();
  // Whether the lists were built (only on online screens).
  bool built() const { return built_; }

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
  Sequence waitUnlockSending();
  Sequence waitHideBubble(GameObject* bubble);
  void Send(bool text, int index);
  bool built_ = false;
};

// Where the picker and the bubbles sit on their canvas (reference units).
struct ReadyTextMenuLayout {
  Vec2 openAnchor{0, 1}, openPosition{18, -16};  // the chat and emoji buttons
  Vec2 listAnchor{0, 1}, listPosition{18, -96};  // the open list, below them
  Vec2 leftBubbleAnchor{0.5f, 1}, leftBubblePosition{-175, -150};
  Vec2 rightBubbleAnchor{0.5f, 1}, rightBubblePosition{175, -150};
  Vec2 tieAnchor{0.5f, 1}, tiePosition{0, -112};
};

// Builds the picker, the four bubbles and the golden-goal notice under `parent` (a canvas or a
// group filling it), with a ReadyText filled from the content catalogue.
ReadyTextMenuController& BuildReadyTextMenu(GameObject& parent, const ReadyTextMenuLayout& layout = {});
