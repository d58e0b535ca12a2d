#pragma once
// The gallery: every head with its name, stars and tier badge, the balls, shoes and stadiums, and
// a sample of each UI control. Tapping a head plays its voice clip.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class Gallery : public Component {
 public:
  static inline Gallery* instance = nullptr;

  Label* txt_selected = nullptr;  // name of the head tapped last
  Image* img_fill_sample = nullptr;
  Image* img_bar_sample = nullptr;
  InputField* input_sample = nullptr;

  // Plays the head's voice clip and shows its name.
  void ButtonHead(int headId);

  static void BuildScene();

 private:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  float fillTime_ = 0;
};
