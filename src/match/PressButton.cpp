#include "match/PressButton.h"

#include "platform/Tween.h"

// The controls are used while the match is paused too (the time scale is 0), so the fades run in
// real time.
static const TweenOptions kRealTime{.unscaledTime = true};

void PressButton::MoveDownButton(GameObject& button) {
  Vec3& scale = button.transform.localScale;
  scale = {scale.x + kGrow, scale.y + kGrow, 1};
  FadeTo(button, kPressedAlpha, kFadeTime, kRealTime);
}

void PressButton::MoveUpButton(GameObject& button) {
  Vec3& scale = button.transform.localScale;
  scale = {scale.x - kGrow, scale.y - kGrow, 1};
  FadeTo(button, 1, kFadeTime, kRealTime);
}

void PressButton::MoveExitButton(GameObject& button) { FadeTo(button, 1, kFadeTime, kRealTime); }
