#include "app/Scenes.h"

#include "app/Gallery.h"
#include "match/GameScene.h"
#include "platform/SceneManager.h"

void RegisterGameScenes() {
  Scenes().Register("Gallery", Gallery::BuildScene);
  Scenes().Register("Game", BuildGameScene);
}
