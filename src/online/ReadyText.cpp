/*
 * Works out which message and emoji indices are unlocked: the first kFreeItems always, others when
 * their stored flag is 1. OnStart fills both sets before it offers itself as the instance.
 */
#include "online/ReadyText.h"

#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

static StaticReset resetReadyText([] { ReadyText::instance = nullptr; });

void ReadyText::OnStart() {
  ReloadUnlockedMessages();
  if (!instance) instance = this;
}

void ReadyText::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ReadyText::ReloadUnlockedMessages() {
  // Emptied first, so a reload also drops items whose flag is no longer 1.
  unlocked_messages.clear();
  unlocked_emojis.clear();
  for (int i = 0; i < ReadyTextCatalogue::kFreeItems; ++i) {
    unlocked_messages.insert(i);
    unlocked_emojis.insert(i);
  }
  for (int n = 0; n < int(text_messages.size()); ++n)
    if (Prefs().GetInt(StringUtils::Key("unlocked_text", n), 0) == 1) unlocked_messages.insert(n);
  for (int n = 0; n < int(text_emojis.size()); ++n)
    if (Prefs().GetInt(StringUtils::Key("unlocked_emoji", n), 0) == 1) unlocked_emojis.insert(n);
}
