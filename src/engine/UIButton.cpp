/*
 * Chooses a button's tint; being disabled takes precedence over being pressed.
 */
#include "engine/UISystem.h"

bool Button::pressed() const { return UISystem::Get().IsPressed(*this); }

Color Button::tint() const {
  if (!interactable) return disabledColor;
  return pressed() ? pressedColor : normalColor;
}
