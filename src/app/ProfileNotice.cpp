/*
 * Shows one of two messages in a strip above the other canvases, or hides it. OnFrame polls the
 * settings store for a save problem and runs two timers in unscaled time, so a paused game does
 * not hold them up. A lasting save failure takes precedence over the start-up notice.
 */
#include "app/ProfileNotice.h"

#include "app/UIBuilder.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

static StaticReset resetProfileNotice([] { ProfileNotice::instance = nullptr; });

namespace {

constexpr int kAboveEverything = 200000;  // adverts included
constexpr Color kStrip{0.55f, 0.06f, 0.06f, 0.92f};

}  // namespace

ProfileNotice& ProfileNotice::Create(const std::string& startNotice) {
  GameObject& root = ui::MakeCanvas("ProfileNotice", kAboveEverything);
  RectTransform::Of(root).Stretch();
  ProfileNotice& notice = root.AddComponent<ProfileNotice>();
  Image& strip = ui::MakeImage(root, "pn_profile_notice", "", ui::kTop, {0, -4}, {960, 100});
  strip.color = kStrip;
  strip.raycastTarget = false;  // the screen below keeps every tap
  notice.pn_profile_notice = &strip.gameObject();
  Label& text = ui::MakeLabel(strip.gameObject(), "txt_profile_notice", "", ui::kCenter, {0, 0}, {930, 92}, 22);
  text.bestFit = true;
  text.minFontSize = 16;
  notice.txt_profile_notice = &text;
  notice.startNotice_ = startNotice;
  notice.startLeft_ = startNotice.empty() ? 0 : kStartNoticeSeconds;
  // Only the strip is hidden, not the root that carries this component, so OnFrame still runs and
  // can show it again.
  notice.pn_profile_notice->Hide();
  return notice;
}

std::string ProfileNotice::SaveFailureText(const std::string& problem) {
  return "Your progress cannot be saved: " + problem +
         ". The game keeps trying; what you win now is lost if you quit before it succeeds.";
}

void ProfileNotice::OnCreate() {
  if (!KeepForRun(gameObject(), "ProfileNotice")) return;  // a twin: the first strip stays
  instance = this;
}

void ProfileNotice::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ProfileNotice::OnFrame() {
  const float dt = Time::unscaledDeltaTime();
  const std::string problem = Prefs().SaveProblem();
  failingFor_ = problem.empty() ? 0 : failingFor_ + dt;
  // Runs down even while a failure covers the notice: a failure from second 5 to second 15 leaves
  // the notice its last 5 seconds.
  if (startLeft_ > 0) startLeft_ -= dt;

  std::string text;
  if (failingFor_ >= kShowFailureAfter)
    text = SaveFailureText(problem);
  else if (startLeft_ > 0)
    text = startNotice_;
  txt_profile_notice->text = text;
  pn_profile_notice->SetActive(!text.empty());
}
