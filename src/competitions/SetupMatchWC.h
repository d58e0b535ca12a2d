#pragma once
// Lists the next matchday's computer matches on the World Cup screen and names the player's
// opponent. The lists stay in memory until the match that follows starts and simulates them.
#include "competitions/WorldCupRules.h"
#include "platform/SceneObjects.h"

class SetupMatchWC : public Component {
 public:
  static inline SetupMatchWC* instance = nullptr;
  // The 15 computer matches of the coming matchday: ValuePlayer1/2 and TopPlayer1/2.
  static inline WorldCupRules::Matchday matchday;

  int isStage1 = 1;  // the stage when the screen opened
  int wcAI = 1;
  int wcPlayer = 1;

  // Matchdays 1 to 3: the computer matches and "wcAI"; stage 4: the last-sixteen opponent.
  void SetupMatchStage();

  // The computer matches of the matchday played at stage `stage` (1 to 3), from the stored
  // group table, without the player's match; stores "wcAI" as that match's other team.
  static WorldCupRules::Matchday BuildMatchday(int stage, int groupDefault);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
};
