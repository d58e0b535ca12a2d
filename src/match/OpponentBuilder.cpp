// The computer's character in the match scene: the shared rig, tagged "AIPlayer"; the
// simulation's opponent makes its decisions and the rig is placed from the match's state. In a
// friend match for two it is player 2's character, driven by player 2's controls.
#include "app/Loadding.h"
#include "competitions/FriendMatchController.h"
#include "match/Character2DController.h"
#include "match/CharacterRig.h"
#include "match/GameScene.h"

void BuildOpponent(GameSceneParts& parts) {
  // The shoe is chosen again when the match dresses both sides.
  CharacterLook look = LookOfHead(Loadding::teamAI, 1);
  if (Loadding::teamAI == Loadding::teamPlayer) look.kit = kSecondKit;  // two of one head: tell them apart
  CharacterRig rig = BuildCharacterRig("AIPlayer", look);
  rig.root->tag = "AIPlayer";
  parts.opponentRig = rig;
  parts.opponentObject = rig.root;
  if (!FriendMatchController::TwoPlayerMatch()) return;
  // Player 2's keys, pad and controls make this character's commands instead.
  Character2DController& c = AddPersonControls(parts, rig);
  c.inputPlayer = 1;
  c.controlSuffix = kSecondPlayerSuffix;
  parts.secondHuman = &c;
}
