// The game in a real window on a private X server: at every size from 800x600 to a wide screen,
// and in and out of full screen (by F11 through SDL's event queue), the match's HUD stays inside
// the picture; the window's size and full screen are remembered across a restart. Each size's
// picture is kept in the build folder (screens/window_<w>x<h>.png) for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "XvfbServer.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/Settings.h"
#include "engine/RenderDevice.h"
#include "engine/Runtime.h"
#include "engine/SdlBackend.h"
#include "engine/SdlRenderDevice.h"
#include "match/UIManager.h"
#include "platform/UI.h"
#include "platform/Window.h"
#include "support/GameDriver.h"

namespace {

class WindowSizesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "not under the address sanitizer";  // as the other window tests
#endif
    ASSERT_TRUE(xvfb_.Start("2560x1440x24")) << "could not start Xvfb";
    RunOptions options;
    std::string error;
    ASSERT_TRUE(InitWindowedBackend(options, &error)) << error;
    game_ = std::make_unique<GameDriver>();
  }
  void TearDown() override {
    game_.reset();
    ShutdownWindowedBackend();
    xvfb_.Stop();
  }

  // Lets the X server and SDL settle on a new size: events pumped until the picture has it.
  bool Settle(int width, int height) {
    for (int i = 0; i < 200; ++i) {
      SdlBackend::Get().PumpEvents();
      if (Renderer().width() == width && Renderer().height() == height) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void StartMatch() {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = 1;
    Loadding::teamPlayer = 1;
    Loadding::teamAI = 2;
    game_->prefs().SetInt("IDPlayer", 1);
    game_->prefs().SetInt("team_AI_friendMatch", 2);
    game_->Load("Game");
    game_->RunFor(4.5f);  // to kick-off: every control shows
  }
  // Every control and label of the match's HUD lies inside the picture.
  void ExpectHudInside() {
    const float w = float(Renderer().width()), h = float(Renderer().height());
    int checked = 0;
    for (const char* name : {"btnSetting", "btn_x2", "btn_ice", "ControlButtonLeft", "ControlButtonRight",
                             "ControlButtonJump", "ControlButtonShoot", "ControlButtonShootLow"}) {
      GameObject* obj = game_->Find(name);
      ASSERT_NE(obj, nullptr) << name;
      const UIRect r = obj->GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.x, 0) << name;
      EXPECT_GE(r.y, 0) << name;
      EXPECT_LE(r.x + r.w, w + 0.5f) << name;
      EXPECT_LE(r.y + r.h, h + 0.5f) << name;
      ++checked;
    }
    ASSERT_TRUE(UIManager::Instance && UIManager::Instance->timeText);
    const UIRect clock = UIManager::Instance->timeText->gameObject().GetComponent<RectTransform>()->screenRect();
    EXPECT_TRUE(clock.x >= 0 && clock.y >= 0 && clock.x + clock.w <= w && clock.y + clock.h <= h);
    EXPECT_EQ(checked, 8);
  }
  void Keep(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BROVANTA_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    SdlBackend::Get().device()->CaptureNextPresent();
    game_->RunFrames(1);
    std::string error;
    EXPECT_TRUE(Renderer().SaveScreenshot((dir / (name + ".png")).string(), &error)) << error;
  }
  static void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = key;
      e.key.keysym.mod = mod;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.windowID = SDL_GetWindowID(SdlBackend::Get().window());
      SDL_PushEvent(&e);
    }
  }

  XvfbServer xvfb_;
  std::unique_ptr<GameDriver> game_;
};

TEST_F(WindowSizesTest, TheHudStaysInsideThePictureAtEverySize) {
  StartMatch();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{800, 600}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1080}}) {
    const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(name);
    Window::Restore({0, 0, s.w, s.h});
    ASSERT_TRUE(Settle(s.w, s.h)) << Renderer().width() << "x" << Renderer().height();
    game_->RunFrames(2);
    ExpectHudInside();
    Keep("window_" + name);
  }
  // Smaller than the smallest size is held at it.
  Window::Restore({0, 0, 320, 200});
  EXPECT_TRUE(Settle(800, 600));
}

TEST_F(WindowSizesTest, F11AndAltEnterToggleFullScreenAndTheHudStaysInside) {
  StartMatch();
  PushKey(SDLK_F11);
  ASSERT_TRUE(Settle(2560, 1440)) << Renderer().width() << "x" << Renderer().height();
  EXPECT_TRUE(Window::fullscreen());
  game_->RunFrames(2);
  // The layout at the screen's size. (Xvfb has no window manager to grow the X window itself, so
  // its picture is not kept: a desktop session's full screen is.)
  ExpectHudInside();
  EXPECT_EQ(game_->prefs().GetInt(Settings::kFullscreen), 1);
  PushKey(SDLK_RETURN, KMOD_LALT);
  ASSERT_TRUE(Settle(1280, 720)) << Renderer().width() << "x" << Renderer().height();
  EXPECT_FALSE(Window::fullscreen());
  EXPECT_EQ(game_->prefs().GetInt(Settings::kFullscreen), 0);
  // F11 itself never reaches the game as a key.
  EXPECT_FALSE(Input::GetKey(Key::F11));
}

TEST_F(WindowSizesTest, TheWindowsSizeAndFullScreenAreRememberedAcrossARestart) {
  Window::Restore({40, 30, 1000, 700});
  ASSERT_TRUE(Settle(1000, 700));
  EXPECT_EQ(game_->prefs().GetInt(Settings::kWindowW), 1000);
  EXPECT_EQ(game_->prefs().GetInt(Settings::kWindowH), 700);
  SDL_SetWindowSize(SdlBackend::Get().window(), 1280, 720);  // as another run might leave it
  ASSERT_TRUE(Settle(1280, 720));
  game_->prefs().SetInt(Settings::kWindowW, 1000);  // the size this run's last change stored
  game_->prefs().SetInt(Settings::kWindowH, 700);
  game_->Relaunch();
  EXPECT_TRUE(Settle(1000, 700)) << Renderer().width() << "x" << Renderer().height();

  game_->prefs().SetInt(Settings::kFullscreen, 1);
  game_->Relaunch();
  EXPECT_TRUE(Settle(2560, 1440));
  EXPECT_TRUE(Window::fullscreen());
}

}  // namespace
