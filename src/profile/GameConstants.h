#pragma once
// Profile keys of the two sound settings; both read 1 (on) when absent.
#include <string>

class GameConstants {
 public:
  static inline const std::string SOUND = "sound";
  static inline const std::string MUSIC = "music";
};
