#pragma once
// A strip across the top of every screen that tells the player what happened to the profile:
// while progress cannot be saved, that it cannot and why (the store keeps trying and the strip
// goes once a save succeeds); and for a while after start-up, that a damaged profile was moved
// aside and a new one started. Kept for the whole run, over every screen and advert.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ProfileNotice : public Component {
 public:
  static inline ProfileNotice* instance = nullptr;
  // A failed save is shown once it has lasted this long, so a moment's hold-up by another
  // program never flickers the strip.
  static constexpr float kShowFailureAfter = 1.0f;
  static constexpr float kStartNoticeSeconds = 20.0f;  // real time

  // Creates the strip (once per run); startNotice is shown for kStartNoticeSeconds when not
  // empty.
  static ProfileNotice& Create(const std::string& startNotice);

  // The text for a save that keeps failing for the reason given.
  static std::string SaveFailureText(const std::string& problem);

  // Set by the builder.
  GameObject* pn_profile_notice = nullptr;
  Label* txt_profile_notice = nullptr;

 private:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  std::string startNotice_;
  float startLeft_ = 0;
  float failingFor_ = 0;
};
