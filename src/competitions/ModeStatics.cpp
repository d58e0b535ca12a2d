/*
 * Registers one reset that clears both controller pointers and returns the friendly and World Cup
 * choices to their defaults.
 */
#include "competitions/FriendMatchController.h"
#include "competitions/WCController.h"

static StaticReset resetModeChoices([] {
  FriendMatchController::instance = nullptr;
  FriendMatchController::mode_friendmatch = "NORMAL";
  FriendMatchController::id_head = 0;
  FriendMatchController::twoPlayers = false;
  WCController::instance = nullptr;
  WCController::str_difficul_wc = "NORMAL";
});
