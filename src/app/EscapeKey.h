#pragma once
// Desktop keys for a screen's way back: Esc presses the first of the screen's controls that can be
// pressed now, so a panel's close control (listed first) closes the panel before Esc goes back or
// home. A match lists its pause and resume controls, and P works there as Esc does.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/SceneObjects.h"

class EscapeKey : public Component {
 public:
  // The controls by name, the topmost first.
  std::vector<std::string> controls;
  // Pop-ups without a close control, hidden by Esc before any control is pressed.
  std::vector<std::string> popups;
  std::vector<Key> keys{Key::Escape};
  // A pad's B works as Esc (off in a match, where B is a game button); its Start always does.
  bool padBack = true;

  // Adds the keys to a screen object of the scene.
  static EscapeKey& Add(GameObject& on, std::initializer_list<const char*> controls,
                        std::initializer_list<Key> keys = {Key::Escape});

  // Presses the first control that can be pressed; false when none can.
  bool PressFirst() const;

 private:
  void OnFrame() override;
};
