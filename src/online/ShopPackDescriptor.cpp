/*
 * Polls the stored ownership flag every frame and writes the label, coin and button picture only
 * where they differ, so a purchase needs no notification.
 */
#include "online/ShopPackDescriptor.h"

#include "platform/SettingsStore.h"

bool ShopPackDescriptor::owned() const { return Prefs().GetInt(ownedKey(), 0) == 1; }

void ShopPackDescriptor::OnStart() { ShowOwned(); }  // the first frame drawn shows it already

void ShopPackDescriptor::OnFrame() { ShowOwned(); }

void ShopPackDescriptor::ShowOwned() {
  const bool isOwned = owned();
  if (priceText) {
    std::string label = isOwned ? "Purchased" : std::to_string(price);
    if (priceText->text != label) priceText->text = std::move(label);
  }
  // Equal values mean the coin is wrong: shown on an owned pack, or hidden on an unowned one.
  if (coinImg && coinImg->gameObject().activeSelf() == isOwned) coinImg->gameObject().SetActive(!isOwned);
  const char* picture = isOwned ? "button_grey" : "button_green";
  if (buyImg && buyImg->sprite != picture) buyImg->sprite = picture;
}
