/*
 * Launches helicopters from two sources that share SpawnHelicopter: offline, OnFrame watches the
 * match time; online, OnFrame stays idle and room messages arrive through OnRoomSpawn. The static
 * Instance, set in OnStart, links the room's static handler to the scene's object.
 */
#include "match/HelicopterController.h"

#include "app/Menu.h"
#include "match/GameController.h"
#include "match/Helicopter.h"
#include "online/RoomController.h"
#include "platform/Random.h"
#include "platform/Rendering.h"

static StaticReset resetHelicopterController([] { HelicopterController::Instance = nullptr; });

void HelicopterController::OnStart() {
  Instance = this;
  // Online, the counts of advert and helicopter pictures go to the room so that its
  // "spawn_helicopter" messages name valid pictures.
  if (Menu::mode != Menu::MODE::ONLINE_MODE) return;
  RoomController& rooms = RoomController::EnsureInScene();
  rooms.SendAdCountMessage(int(ads.size()));
  rooms.SendHeliCountMessage(int(helicopters.size()));
}

void HelicopterController::OnRoomSpawn(int adID, int helicopterID) {
  if (Instance) Instance->SpawnHelicopter(adID, helicopterID);
}

void HelicopterController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HelicopterController::OnFrame() {
  if (Menu::mode == Menu::MODE::ONLINE_MODE || !GameController::Instance) return;
  const float matchTime = GameController::Instance->matchTime;
  bool spawn = false;
  // The comparison is exact, so the flight depends on a frame that sees matchTime at 85 itself;
  // the flag stops a second launch while the value stays there.
  if (matchTime == kFirstFlight && !hasSpawnedForFirstTime) {
    hasSpawnedForFirstTime = true;
    spawn = true;
  } else if (matchTime == kSecondFlight && !hasSpawnedForSecondTime) {
    hasSpawnedForSecondTime = true;
    spawn = true;
  }
  // The flags are already set here, so with fewer than two pictures the flight is skipped, not
  // retried.
  if (spawn && helicopters.size() >= 2) SpawnHelicopter(0, RandomInt(0, int(helicopters.size()) - 2));
}

void HelicopterController::SpawnHelicopter(int /*adID*/, int helicopterID) {
  if (!helicopter || !heliStartPoint || helicopterID < 0 || helicopterID >= int(helicopters.size())) return;
  const Transform& start = heliStartPoint->transform;
  GameObject& copy = Spawn(helicopter, start.position(), start.localEulerAngles);
  if (auto* picture = copy.GetComponent<SpriteRenderer>()) picture->sprite = helicopters[helicopterID];
  // Each helicopter of the fleet tows its own sponsor's banner.
  GameObject* banner = copy.Find("banner");
  auto* cloth = banner ? banner->GetComponent<SpriteRenderer>() : nullptr;
  // The banner follows helicopterID, not adID; with fewer banners than helicopters the copy keeps
  // the template's own.
  if (cloth && helicopterID < int(ads.size())) cloth->sprite = ads[helicopterID];
  // A Helicopter component counts down its lifetime on the match clock, so a pause prolongs its
  // stay; a copy without one gets a delayed Destroy instead.
  if (auto* heli = copy.GetComponent<Helicopter>()) {
    heli->speed = helicopterSpeed;
    heli->lifetime = helicopterSpawnTime;
  } else {
    Destroy(&copy, helicopterSpawnTime);
  }
}
