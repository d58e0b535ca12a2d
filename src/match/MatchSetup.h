#pragma once
// The match the scene hands to the simulation: built once, when the match opens, from the
// versus screen's choices and the profile, so nothing that runs the match reads the profile.
#include <cstdint>

#include "app/Menu.h"
#include "sim/MatchConfig.h"

struct MatchChoices {
  Menu::MODE mode = Menu::MODE::FRIENDMATCH;
  bool humanOnLeft = true;
  int playerHead = 1, opponentHead = 2;
  sim::HeadValues values;           // the player's head values from the roster
  // A friend match for two people on this device: the opponent's side is player 2, a person
  // playing the opponent head with its values from the roster.
  bool twoPlayers = false;
  sim::HeadValues secondValues;
  int levelUser = 1, win = 0, draw = 0, lose = 0;
  int worldCupStage = 1;            // the stage of this World Cup match (knock-out from 5)
  int survivalMatchesWon = 0, lives = 3;
  int x2Left = 3, iceLeft = 3;      // survival's item counts
  bool training = false;            // the match the training course ends with
  int matchSeconds = 90;
  int goalVariant = 0, obstacle = -1;
  uint64_t seed = 1;

  // What the scene knows as the match opens (after its mode set-up, which advances the World
  // Cup stage): the statics the versus screen set and the profile.
  static MatchChoices FromScene(int matchSeconds, int goalVariant, int obstacle, uint64_t seed);
};

class MatchSetup {
 public:
  static sim::MatchConfig ConfigFor(const MatchChoices& choices);
};
