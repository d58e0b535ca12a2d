#pragma once
// The body both characters share: a physics body standing on its feet, a body collider, a head
// with a solid circle and a slightly larger trigger, a ground probe, the pictures of head, body and
// shoe under "Root", a procedural animator, a shadow and the three item effects.
//
// The character's own frame has its pivot at the feet and looks towards -x when not mirrored: a
// character on the right half attacks the left goal unmirrored, one on the left half is mirrored
// (rotated 180 degrees about y, or a negative x scale). The pictures are drawn facing right, so
// "Root" is turned round inside the rig to make them look the character's way.
#include <string>

#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "sim/PitchGeometry.h"

// Art names of the three pictures.
struct CharacterLook {
  std::string head = "head_01", body = "body_01", shoe = "shoe_0";
  Color kit = Color::White();  // the body picture's tint: another kit when both sides field one head
};

// The computer's second kit, worn when it fields the player's own head.
inline const Color kSecondKit = Color::FromHex("#6f8dff");

// The look of a head id (1..46) from the catalogue, with a shoe picture index.
CharacterLook LookOfHead(int headId, int shoeIndex);

struct CharacterRig {
  GameObject* root = nullptr;          // the character's object: body, animator; pivot at the feet
  Rigidbody2D* rigidbody = nullptr;    // dynamic, rotation frozen; none on a rig without physics
  GameObject* bodyCollider = nullptr;  // the box the ball bounces off, tagged by the caller's bodyTag
  GameObject* head = nullptr;          // solid circle + trigger circle; head behaviours go here
  GameObject* checkGround = nullptr;   // ground probe point under the feet
  GameObject* art = nullptr;           // "Root", with the "Head", "Body" and "Shoe" pictures
  Animator* animator = nullptr;
  GameObject* shadow = nullptr;        // a root object of its own, placed each frame by the controller
  GameObject* effX2 = nullptr;         // golden aura for the 5 s of double size (ends by itself), hidden
  GameObject* effIceBlock = nullptr;   // ice block over the character, hidden
  GameObject* effIceShatter = nullptr; // burst of ice shards (plays when first shown), hidden
};

namespace rig {
// Local sizes, in the character's frame before its 1.25 scale.
// The computer's kick zone reaches this far ahead of the feet, and a little behind the heel.
inline constexpr float kKickReachX = 1.05f, kKickBehindHeel = 0.25f;
// The person reaches a ball touching its shoe, as in the match simulation.
inline constexpr float kPersonKickReach = sim::pitch::kPersonKickReach;
inline constexpr float kHeadY = 1.95f;       // centre of the head above the feet
inline constexpr float kHeadRadius = 0.72f;
inline constexpr float kGroundProbeRadius = 0.25f;
}  // namespace rig

// Builds a character named `name` at the origin, its body collider tagged `bodyTag` ("Body1" for
// the person's character, "Body2" for the computer's). Placement, scale and mirroring are the
// controllers' work. Without `physics` the rig has no body and no colliders (rigidbody is null):
// it only shows a character a match simulation moves.
CharacterRig BuildCharacterRig(const std::string& name, const std::string& bodyTag, const CharacterLook& look,
                               bool physics = true);

// Adds the kick zone: a trigger ahead of the feet, `reach` long (in the character's frame) and
// `behind` behind the heel, up to knee height and a little more; tagged "Player" for the person's
// character and "Shoot2" for the computer's, so the ball knows whose shot it is in reach of.
GameObject& AddKickZone(CharacterRig& rig, const std::string& tag, float reach, float behind = 0);
