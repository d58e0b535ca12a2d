#pragma once
// Opens the league screen headless and reads its league controls and level map.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "app/Menu.h"
#include "competitions/ButtonLeagueElement.h"
#include "competitions/LeagueController.h"
#include "competitions/LevelMapCamera.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

class LeagueFixture : public ::testing::Test {
 protected:
  GameDriver game;

  void Open() {
    Menu::mode = Menu::MODE::LEAGUE;
    game.Load("League");
    game.RunFrames(2);
  }

  void Tap(const std::string& name) {
    ASSERT_TRUE(game.Tap(name)) << name << " is not there in " << Scenes().activeScene();
    game.RunFrames(1);
  }

  LeagueController& League() const { return *LeagueController::instance; }
  ScrollList& Map() const { return *League().main_camera->view; }

  // The medal of level i (1-based) on the map, or nullptr.
  GameObject* Level(int i) const { return game.Find("level_point" + std::to_string(i) + "/btn_level"); }

  // Drags the map with a finger until level i's whole medal is on the screen.
  void DragTo(int i) {
    ASSERT_TRUE(Level(i)) << "no level " << i << " on the map";
    for (int tries = 0; tries < 40; ++tries) {
      const UIRect screen = Map().gameObject().GetComponent<RectTransform>()->screenRect();
      const UIRect medal = Level(i)->GetComponent<RectTransform>()->screenRect();
      const float x = medal.center().x;
      if (medal.x > screen.x && medal.x + medal.w < screen.x + screen.w) return;
      const float dx = std::clamp(screen.center().x - x, -screen.w * 0.3f, screen.w * 0.3f);
      ASSERT_TRUE(game.PointerDown("main_camera", 5));
      const Vec2 from = screen.center();
      for (int step = 1; step <= 10; ++step) game.PointerMove(5, {from.x + dx * float(step) / 10, from.y});
      game.RunFrames(3);  // held still, so the release flings nothing
      game.PointerUp(5);
      game.RunFrames(30);
    }
    FAIL() << "level " << i << " never came into view";
  }

  bool Reacts(GameObject* obj) const { return obj && obj->GetComponent<Button>()->interactable; }
  std::string Picture(GameObject* obj) const { return obj ? obj->GetComponent<Image>()->sprite : "(none)"; }
  int LevelCount() const {
    int n = 0;
    for (GameObject* obj : AllObjects()) n += obj->tag == "ButtonSelectLeague" && !obj->destroyed();
    return n;
  }
};
