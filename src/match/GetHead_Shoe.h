#pragma once
// Dresses both characters for the match: heads, bodies and shoes by the mode's head ids (the two
// sides never wear the same shoe), and the two sides' name labels.
#include <string>

#include "app/Menu.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

struct Sprite;

class GetHead_Shoe : public Component {
 public:
  static inline GetHead_Shoe* instance = nullptr;

  // Set by the scene.
  SpriteRenderer* headPlayer = nullptr;
  SpriteRenderer* bodyPlayer = nullptr;
  SpriteRenderer* headAI = nullptr;
  SpriteRenderer* bodyAI = nullptr;
  SpriteRenderer* shoePlayer = nullptr;
  SpriteRenderer* shoeAI = nullptr;
  Label* nameTeamAI = nullptr;      // the left side's name, whoever plays there
  Label* nameTeamPlayer = nullptr;  // the right side's
  Image* img_headLeft = nullptr;    // the small head pictures beside the two name labels
  Image* img_headRight = nullptr;
  Label* txt_nameTeam_left_survival = nullptr;
  Label* txt_nameTeam_right_survival = nullptr;

  // Computed on start.
  int teamPlayer = 0, teamAI = 0;  // head ids
  int randomShoePlayer = 0;

  struct HeadIds {
    int player = 0, ai = 0;
    bool operator==(const HeadIds&) const = default;
  };
  // The head ids of the match by mode, from the profile and the versus screen.
  static HeadIds TeamsForMode(Menu::MODE mode);
  // The heads whose names the labels show: the human's and the opponent's.
  static HeadIds NamesForMode(Menu::MODE mode);
  // The opponent's shoe for draws r (the human's) and s: never the human's shoe.
  static int OpponentShoe(int r, int s);
  // A head's display name; empty for an id outside the catalogue.
  static std::string HeadName(int headId);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void SetShoes();
  void SetNames();
  void SetPictures();
};
