#pragma once
// The look both characters share: the pictures of head, body and shoe under "Root", a procedural
// animator, a shadow and the three item effects. A match simulation moves the character; the rig
// only shows it.
//
// The character's own frame has its pivot at the feet and looks towards -x when not mirrored: a
// character on the right half attacks the left goal unmirrored, one on the left half is mirrored
// (rotated 180 degrees about y, or a negative x scale). The pictures are drawn facing right, so
// "Root" is turned round inside the rig to make them look the character's way.
#include <string>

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
  GameObject* art = nullptr;           // "Root", with the "Head", "Body" and "Shoe" pictures
  Animator* animator = nullptr;
  GameObject* shadow = nullptr;        // a root object of its own, placed each frame by the controller
  GameObject* effX2 = nullptr;         // golden aura for the 5 s of double size (ends by itself), hidden
  GameObject* effIceBlock = nullptr;   // ice block over the character, hidden
  GameObject* effIceShatter = nullptr; // burst of ice shards (plays when first shown), hidden
};

namespace rig {
// Local sizes, in the character's frame before its 1.25 scale.
inline constexpr float kHeadY = 1.95f;       // centre of the head above the feet
}  // namespace rig

// Builds a character named `name` at the origin. Placement, scale and mirroring are the
// presenter's work, from the match's state.
CharacterRig BuildCharacterRig(const std::string& name, const CharacterLook& look);
