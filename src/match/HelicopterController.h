#pragma once
// Sends a helicopter over the stadium twice in an offline match (at 85 s and at 35 s left), or
// whenever the room asks for one online.
#include <string>
#include <vector>

#include "platform/SceneObjects.h"

class HelicopterController : public Component {
 public:
  static inline HelicopterController* Instance = nullptr;

  // Set by the scene.
  std::vector<std::string> helicopters;  // helicopter pictures; offline never draws the last one
  std::vector<std::string> ads;          // banner pictures, one per helicopter picture
  Template helicopter;  // a Helicopter with its picture on the root and a child "banner"
  ObjectRef heliStartPoint;
  float helicopterSpeed = 4;
  float helicopterSpawnTime = 10;  // seconds a helicopter lives

  bool hasSpawnedForFirstTime = false;
  bool hasSpawnedForSecondTime = false;

  static constexpr float kFirstFlight = 85, kSecondFlight = 35;  // remaining match seconds

  void SpawnHelicopter(int adID, int helicopterID);
  // The room's "spawn_helicopter" (through RoomController::matchEvents): the scene's helicopter
  // flies when there is one; a picture index outside the scene's list is ignored.
  static void OnRoomSpawn(int adID, int helicopterID);

 private:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;
};
