#include "app/EscapeKey.h"

#include "ads/NewAds.h"
#include "app/Settings.h"
#include "platform/InputMap.h"
#include "platform/UI.h"

EscapeKey& EscapeKey::Add(GameObject& on, std::initializer_list<const char*> controls,
                          std::initializer_list<Key> keys) {
  EscapeKey& escape = on.AddComponent<EscapeKey>();
  escape.controls.assign(controls.begin(), controls.end());
  escape.keys.assign(keys.begin(), keys.end());
  return escape;
}

bool EscapeKey::PressFirst() const {
  for (const std::string& name : popups) {
    if (GameObject* obj = FindByName(name); obj && obj->activeInHierarchy()) {
      obj->Hide();
      return true;
    }
  }
  for (const std::string& name : controls) {
    GameObject* obj = FindByName(name);
    if (!obj || !obj->activeInHierarchy()) continue;
    Button* button = obj->GetComponent<Button>();
    if (!button || !button->interactable || !button->isActiveAndEnabled()) continue;
    button->onClick.Invoke();
    return true;
  }
  return false;
}

void EscapeKey::OnFrame() {
  // An advert over the screen keeps the keys to itself.
  if (NewAds::AdvertOnScreen()) return;
  // A key being bound on the settings screen is not a way back.
  if (Settings::capturing()) return;
  // A pad's B goes back and its Start pauses, as Esc does.
  if ((padBack && InputMap::MenuPressed(PadButton::B)) || InputMap::MenuPressed(PadButton::Start)) {
    PressFirst();
    return;
  }
  for (Key key : keys) {
    if (Input::GetKeyDown(key)) {
      PressFirst();
      return;
    }
  }
}
