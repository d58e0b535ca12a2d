#pragma once
// Anything drawn with a colour and opacity: sprites, UI images and labels. Tints and fades act
// through this base, so one fade works on every kind of picture.
#include <string>
#include <vector>

#include "platform/SceneObjects.h"

// A picture of a catalogue: the name the game knows it by (a head's is its star grade, a
// separator and its display name) and the art it is drawn from ("head_07").
struct Sprite {
  std::string name;
  std::string art;
  bool operator==(const Sprite&) const = default;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  int sortingOrder = 0;  // higher draws later (on top) within its layer of drawing

  // Adds the art this graphic draws, so a new scene can load its pictures in one go.
  virtual void CollectArt(std::vector<std::string>& /*artNames*/) const {}
};
