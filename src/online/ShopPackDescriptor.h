#pragma once
// One message pack of the chat shop, on the pack's object: the object's name is the pack's name
// (it is owned when "owned_pack" + name is 1). Each frame its price label shows the price, or
// "Purchased" with the coin symbol hidden once the pack is owned.
#include <string>
#include <vector>

#include "online/ReadyTextCatalogue.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ShopPackDescriptor : public Component {
 public:
  std::vector<ShopPackItem> items_texts;
  int price = 0;
  Label* priceText = nullptr;
  Image* coinImg = nullptr;
  Image* buyImg = nullptr;  // the buy control's picture, greyed once the pack is owned

  const std::string& packName() const { return gameObject().name; }
  std::string ownedKey() const { return "owned_pack" + packName(); }
  bool owned() const;

 private:
  void OnStart() override;
  void OnFrame() override;
  // The price, or "Purchased": every frame, and from the start.
  void ShowOwned();
};
