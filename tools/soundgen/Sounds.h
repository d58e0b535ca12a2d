#pragma once

#include "Signal.h"

// Every sound the game plays, one function each, grouped by the file that makes them.
namespace soundgen {

// MatchSounds.cpp: the referee, the ball and the goal horn.
Track WhistleStart();
Track WhistleEnd();
Track Kick();
Track BallHit();
Track GoalHorn();

// UiSounds.cpp: menus and rewards.
Track ButtonClick();
Track Coin();
Track Jump();
Track Upgrade();

// Jingles.cpp: the result stings.
Track MatchWon();
Track MatchLost();

// Music.cpp: seamless loops.
Stereo MenuMusic1();
Stereo MenuMusic2();
Stereo MatchMusic();

}  // namespace soundgen
