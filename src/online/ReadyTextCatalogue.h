#pragma once
// The ready texts, the emoji and the message packs of the shop, read from
// assets/content/ready_texts.json at start and checked there. Text and emoji ids are indices into
// the lists; a pack is known by its name (its owned flag is "owned_pack" + name).
#include <optional>
#include <string>
#include <vector>

struct ShopPackItem {
  std::string type;  // "text" or "emoji"
  int itemID = 0;
  bool isInPack = true;
};

struct ShopPackInfo {
  std::string name;
  std::string title;  // what the shop calls it
  int price = 0;
  std::vector<ShopPackItem> items_texts;
};

struct ReadyTextCatalogue {
  static constexpr int kFreeItems = 3;  // texts 0..2 and emoji 0..2 are usable from the start

  std::vector<std::string> text_messages;
  std::vector<std::string> text_emojis;  // picture names
  std::vector<ShopPackInfo> packs;

  // On failure returns nullopt with one line naming the file and the field in *error.
  static std::optional<ReadyTextCatalogue> Load(std::string* error);
  static std::optional<ReadyTextCatalogue> FromText(const std::string& text, std::string* error);
  static const ReadyTextCatalogue& Current();
  static void SetCurrent(ReadyTextCatalogue catalogue);
};
