#pragma once
// The ready texts and emoji a player may send in an online match: the catalogue and the unlocked
// sets, rebuilt from the profile whenever packs are bought or the cloud copy is restored.
#include <set>
#include <string>
#include <vector>

#include "online/ReadyTextCatalogue.h"
#include "platform/SceneObjects.h"

class ReadyText : public Component {
 public:
  static inline ReadyText* instance = nullptr;

  // Scene data: the catalogue.
  std::vector<std::string> text_messages;
  std::vector<std::string> text_emojis;
  std::vector<ShopPackInfo> packDescriptors;

  std::set<int> unlocked_messages, unlocked_emojis;

  // Texts and emoji 0..2, and every one the profile marks unlocked.
  void ReloadUnlockedMessages();
  bool isTextUnlocked(int index) const { return unlocked_messages.contains(index); }
  bool isEmojiUnlocked(int index) const { return unlocked_emojis.contains(index); }

 private:
  void OnStart() override;
  void OnDestroy() override;
};
