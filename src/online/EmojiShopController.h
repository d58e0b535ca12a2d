#pragma once
// The chat shop: message packs of ready texts and of emoji, bought with coins. The shop panel
// leads to the emoji packs and to the text packs; each pack is a ShopPackDescriptor. Buying takes
// the price and unlocks the pack's items in one change of the profile.
#include "online/ShopPackDescriptor.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class EmojiShopController : public Component {
 public:
  static inline EmojiShopController* instance = nullptr;

  // Set by the scene.
  GameObject* shopPanel = nullptr;
  GameObject* emojiPacksPanel = nullptr;
  GameObject* textPacksPanel = nullptr;
  Label* amountMoney = nullptr;
  Label* amountMoneyEmojis = nullptr;
  Label* amountMoneyTexts = nullptr;

  void OnEnterButtonPress();
  void OnExitButtonPress();
  void EmojiPacksButton();
  void TextsPacksButton();
  void CloseSubPanel();
  // Buys the pack unless it is owned already or the coins fall short; returns whether it did.
  bool OnBuyPack(ShopPackDescriptor& pack);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // The player's coins on the shop and its two pack panels: every frame, and from the start.
  void ShowCoins();
  void OnDestroy() override;
};

// Builds the shop on a canvas of its own above the screen (hidden), one pack card per pack of the
// content catalogue.
EmojiShopController& BuildEmojiShop(int sortingOrder = 12);

// The control that opens the shop: "CHAT PACKS" with the chat icon.
Button& BuildEmojiShopEnterButton(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                  EmojiShopController& shop);
