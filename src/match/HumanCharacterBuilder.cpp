// The person's character in the match scene: the shared rig with its kick zone, tagged "Player"
// so the ball and the opponent find it, driven by Character2DController.
#include "app/Loadding.h"
#include "match/Character2DController.h"
#include "match/CharacterRig.h"
#include "match/GameScene.h"
#include "match/HeadPlayer.h"
#include "match/Pitch.h"

void BuildHumanCharacter(GameSceneParts& parts) {
  // The shoe is chosen again when the match dresses both sides.
  CharacterRig rig = BuildCharacterRig("Player", "Body1", LookOfHead(Loadding::teamPlayer, 0), parts.physics);
  rig.root->tag = "Player";
  parts.humanRig = rig;
  if (parts.physics) {
    AddKickZone(rig, "Player", rig::kPersonKickReach);
    rig.head->AddComponent<HeadPlayer>()._ball = parts.ballObject;
  }

  Character2DController& c = rig.root->AddComponent<Character2DController>();
  if (parts.physics) {
    c._rigidbody = rig.rigidbody;
    c.checkGround = rig.checkGround;
    c.ground_layers = pitch::kGroundMask;
  } else {
    // On the simulation the controller only turns the controls into commands; the rig is placed
    // from the match's state.
    c.onSim = true;
  }
  c._ball = parts.ballObject;
  c._animator = rig.animator;
  c.shadow = rig.shadow;
  c.eff_x2_player = rig.effX2;
  c.eff_ice_block = rig.effIceBlock;
  c.eff_explo_ice = rig.effIceShatter;

  parts.human = &c;
  parts.humanObject = rig.root;
}
