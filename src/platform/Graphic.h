#pragma once
// Anything drawn with a colour and opacity: sprites, UI images and labels. Tints and fades act
// through this base, so one fade works on every kind of picture.
#include "platform/SceneObjects.h"

class Graphic : public Component {
 public:
  Color color = Color::White();
  int sortingOrder = 0;  // higher draws later (on top) within its layer of drawing
};
