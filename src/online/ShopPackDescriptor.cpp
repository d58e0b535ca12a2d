#include "online/ShopPackDescriptor.h"

#include "platform/SettingsStore.h"

bool ShopPackDescriptor::owned() const { return Prefs().GetInt(ownedKey(), 0) == 1; }

void ShopPackDescriptor::OnFrame() {
  const bool isOwned = owned();
  if (priceText) priceText->text = isOwned ? "Purchased" : std::to_string(price);
  if (coinImg && coinImg->gameObject().activeSelf() == isOwned) coinImg->gameObject().SetActive(!isOwned);
  if (buyImg) buyImg->sprite = isOwned ? "button_grey" : "button_green";
}
