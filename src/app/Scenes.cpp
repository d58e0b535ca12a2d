/*
 * Fills the scene manager's table of scene names and the functions that build them. Only the
 * functions are handed over here; no scene is built yet. The names are the keys other code passes
 * to Scenes().Load, as the settings screen does with "Menu", so a renamed scene must be renamed at
 * its callers too.
 */
#include "app/Scenes.h"

#include "app/Gallery.h"
#include "app/HowToPlay.h"
#include "app/Settings.h"
#include "app/LoaddingScene.h"
#include "app/MenuScene.h"
#include "competitions/ChampionCup.h"
#include "competitions/FriendMatchController.h"
#include "competitions/FullTime.h"
#include "competitions/LeagueController.h"
#include "competitions/SetupStatium.h"
#include "competitions/WCController.h"
#include "competitions/Training.h"
#include "match/GameScene.h"
#include "match/ReplayViewer.h"
#include "online/ChatPreview.h"
#include "online/OnlineMenuController.h"
#include "platform/SceneManager.h"

// Has to run before the first scene is loaded, since kFirstScene is looked up by its name in this
// table.
void RegisterGameScenes() {
  Scenes().Register("Menu", BuildMenuScene);
  Scenes().Register("Loading", BuildLoaddingScene);
  Scenes().Register("Gallery", Gallery::BuildScene);
  Scenes().Register("HowToPlay", HowToPlay::BuildScene);
  Scenes().Register("Settings", Settings::BuildScene);
  Scenes().Register("Game", BuildGameScene);
  // The large-screen rooms' layout: the same match scene, which scales to the screen.
  Scenes().Register("TabletGame", BuildGameScene);
  Scenes().Register("Replay", BuildReplayScene);
  Scenes().Register("SetupStadium", SetupStatium::BuildScene);
  Scenes().Register("FriendMatch", FriendMatchController::BuildScene);
  Scenes().Register("FullTime", FullTime::BuildScene);
  Scenes().Register("WorldCup", WCController::BuildScene);
  Scenes().Register("League", LeagueController::BuildScene);
  Scenes().Register("Training", Training::BuildScene);
  Scenes().Register("ChampionCup", ChampionCup::BuildScene);
  Scenes().Register("ChatPreview", ChatPreview::BuildScene);
  // The same class supplies two scenes, each with its own builder.
  Scenes().Register("ChatShop", ChatPreview::BuildShopScene);
  Scenes().Register("OnlineMode", OnlineMenuController::BuildScene);
}
