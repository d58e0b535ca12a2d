// The person's character in the match scene: the shared rig, tagged "Player", with the
// Character2DController that turns the person's controls into the match's commands; the rig is
// placed from the match's state.
#include "app/Loadding.h"
#include "match/Character2DController.h"
#include "match/CharacterRig.h"
#include "match/GameScene.h"

void BuildHumanCharacter(GameSceneParts& parts) {
  // The shoe is chosen again when the match dresses both sides.
  CharacterRig rig = BuildCharacterRig("Player", LookOfHead(Loadding::teamPlayer, 0));
  rig.root->tag = "Player";
  parts.humanRig = rig;

  parts.human = &AddPersonControls(parts, rig);
  parts.humanObject = rig.root;
}

Character2DController& AddPersonControls(GameSceneParts& parts, const CharacterRig& rig) {
  Character2DController& c = rig.root->AddComponent<Character2DController>();
  c._ball = parts.ballObject;
  c._animator = rig.animator;
  c.shadow = rig.shadow;
  c.eff_x2_player = rig.effX2;
  c.eff_ice_block = rig.effIceBlock;
  c.eff_explo_ice = rig.effIceShatter;
  return c;
}
