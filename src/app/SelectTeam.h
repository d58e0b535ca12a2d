#pragma once
// The catalogue object kept for the whole run: pictures, voice clips and tables of the heads,
// balls, shoes and stadiums, and the survival opponent list. Created by the start-up scene; a
// later copy removes itself.
#include <vector>

#include "platform/Graphic.h"
#include "platform/SceneObjects.h"

class GameContent;

class SelectTeam : public Component {
 public:
  static inline SelectTeam* Instance = nullptr;
  // Head ids the survival run meets in order; filled with 1..46 when the catalogue starts, and
  // the player's head is taken out when a run starts and ends.
  static inline std::vector<int> lst_id_ai;

  // Catalogues, set by the scene; head catalogues are indexed by head id - 1.
  std::vector<Sprite> AI_Head;
  std::vector<Sprite> sp_Body;
  std::vector<Sprite> sp_shoe;
  std::vector<Sprite> sp_ball;
  std::vector<Sprite> sp_Stadiums;
  std::vector<std::string> stadiumPreviews;  // small pictures of the stadiums, for choosers
  std::vector<Sprite> sp_Legend;  // tier badges, one per tier
  std::vector<Sprite> star;       // star-grade pictures, indexed by grade
  std::vector<std::string> allPlayerAudios;   // one voice clip per head
  std::vector<std::string> allStadiumAudios;  // one clip per stadium
  std::vector<int> kn_level_user;             // experience needed per user level, by level - 1

  // Creates the catalogue object of the start-up scene from the content files.
  static SelectTeam& Create(const GameContent& content);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
