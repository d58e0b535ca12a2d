/*
 * Maps the menu's mode onto the three the simulation's difficulty rule takes, with all but two
 * becoming Other, and passes the player's figures on unchanged.
 */
#include "match/AIPlayer.h"

AIPlayer::Difficulty AIPlayer::DifficultyFor(Menu::MODE mode, int levelUser, int win, int draw, int lose) {
  using Mode = sim::OpponentBrain::Mode;
  const Mode m = mode == Menu::MODE::DAILY_CHALLENGE ? Mode::DailyChallenge
                 : mode == Menu::MODE::WORLDCUP      ? Mode::WorldCup
                                                     : Mode::Other;
  return sim::OpponentBrain::DifficultyFor(m, levelUser, win, draw, lose);
}
