// The computer's character in the match scene: the shared rig with its kick zone and heading
// zone, a defence point, tagged "AIPlayer" so the ball and the match find it, driven by AIPlayer.
// In a friend match for two it is player 2's character, driven by player 2's controls.
#include "app/Loadding.h"
#include "competitions/FriendMatchController.h"
#include "match/Character2DController.h"
#include "match/AIPlayer.h"
#include "match/CharacterRig.h"
#include "match/GameScene.h"
#include "match/NetHead.h"
#include "match/Pitch.h"

void BuildOpponent(GameSceneParts& parts) {
  // The shoe is chosen again when the match dresses both sides.
  CharacterLook look = LookOfHead(Loadding::teamAI, 1);
  if (Loadding::teamAI == Loadding::teamPlayer) look.kit = kSecondKit;  // two of one head: tell them apart
  CharacterRig rig = BuildCharacterRig("AIPlayer", "Body2", look, parts.physics);
  rig.root->tag = "AIPlayer";
  parts.opponentRig = rig;
  if (!parts.physics) {
    // On the simulation the computer's decisions are the simulation's opponent's; the rig is
    // placed from the match's state.
    parts.opponentObject = rig.root;
    if (FriendMatchController::TwoPlayerMatch()) {
      // Player 2's keys, pad and controls make this character's commands instead.
      Character2DController& c = rig.root->AddComponent<Character2DController>();
      c.onSim = true;
      c.inputPlayer = 1;
      c.controlSuffix = kSecondPlayerSuffix;
      c._ball = parts.ballObject;
      c._animator = rig.animator;
      c.shadow = rig.shadow;
      c.eff_x2_player = rig.effX2;
      c.eff_ice_block = rig.effIceBlock;
      c.eff_explo_ice = rig.effIceShatter;
      parts.secondHuman = &c;
    }
    return;
  }
  AddKickZone(rig, "Shoot2", rig::kKickReachX, rig::kKickBehindHeel);
  NetHead& head = rig.head->AddComponent<NetHead>();
  head._ball = parts.ballObject;
  head._head = rig.head;

  // The heading zone above the head; the opponent moves it forwards and back (local x).
  GameObject& checkHead = CreateObject("checkHead", rig.root);
  checkHead.transform.localPosition = {0, 3, 0};
  GameObject& headZone = CreateObject("CheckHead", &checkHead);
  headZone.tag = "CheckHead";
  headZone.layer = pitch::kLayerCharacter;
  BoxCollider2D& zone = headZone.AddComponent<BoxCollider2D>();
  zone.isTrigger = true;
  zone.size = {1.4f, 1.2f};

  // Only its x is used: where the opponent falls back to.
  GameObject& defensePos = CreateObject("defensePos");
  defensePos.transform.localPosition = {pitch::kCharacterX - 1.5f, 0, 0};

  AIPlayer& ai = rig.root->AddComponent<AIPlayer>();
  ai._rigidbody = rig.rigidbody;
  if (parts.ballObject) ai.rig2d_ball = parts.ballObject->GetComponent<Rigidbody2D>();
  ai.defensePos = &defensePos;
  ai.checkGround = rig.checkGround;
  ai.checkHead = &checkHead;
  ai.ground_layers = pitch::kGroundMask;
  ai.anim = rig.animator;
  ai.shadow = rig.shadow;
  ai.eff_x2_ai = rig.effX2;
  ai.eff_ice_block = rig.effIceBlock;
  ai.eff_explo_ice = rig.effIceShatter;

  parts.opponent = &ai;
  parts.opponentObject = rig.root;
}
