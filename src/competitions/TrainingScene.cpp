// The scene "Training": the match's pitch and ball drawn, the course's own character, one control
// per action (each in a group the course shows and hides), the instruction line, the pause panel
// with home, an exit control, and the black panel that covers the change between steps.
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "competitions/Training.h"
#include "match/Ball.h"
#include "match/CharacterRig.h"
#include "match/GameScene.h"
#include "match/UIManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using namespace ui;

namespace {

// The course's shots rise a little, so a shot from the ground goes in under the crossbar.
constexpr float kShotAngle = 10;

Button& Control(GameObject& canvas, const char* name, const char* sprite, Vec2 anchor, Vec2 at) {
  GameObject& group = MakeGroup(canvas, std::string("obj_") + name, anchor, at, {120, 120});
  Button& button = MakeButton(group, name, sprite, "", kCenter, {}, {120, 120});
  button.pressedScale = 1;  // the course gives the pressed look
  return button;
}

// Where the match has its controls, along the bottom edge.
void BuildControls(GameObject& canvas, Training& course) {
  Button& left = Control(canvas, "btnLeft", "control_left", kBottomLeft, {18, 18});
  Button& right = Control(canvas, "btnRight", "control_right", kBottomLeft, {150, 18});
  Button& jump = Control(canvas, "btnJump", "control_jump", kBottomRight, {-18, 18});
  Button& shoot = Control(canvas, "btnShoot", "control_kick", kBottomRight, {-150, 18});
  left.onPress.Add([&course] { course.Move(-1); });
  left.onRelease.Add([&course] { course.StopMoveLeft(); });
  right.onPress.Add([&course] { course.Move(1); });
  right.onRelease.Add([&course] { course.StopMoveRigh(); });
  jump.onPress.Add([&course] { course.Jump(); });
  jump.onRelease.Add([&course] { course.StopJump(); });
  shoot.onPress.Add([&course] { course.Shoot(); });
  shoot.onRelease.Add([&course] { course.StopShoot(); });
  course.btnLeft = &left.gameObject();
  course.btnRight = &right.gameObject();
  course.btnJump = &jump.gameObject();
  course.btnShoot = &shoot.gameObject();
}

void BuildPause(GameObject& canvas, UIManager& menu) {
  Button& pause = MakeIconButton(canvas, "btnSetting", "button_round_blue", "icon_pause", kTopRight, {-64, -56}, 84);
  pause.onClick.Add([&menu] { menu.ButtonSetting(); });
  Button& exit = MakeIconButton(canvas, "btnExit", "button_round_red", "icon_close", kTopLeft, {64, -56}, 84);
  exit.onClick.Add([&menu] { menu.ExitTraining(); });

  GameObject& panel = CreateObject("panelSetting", &canvas);
  RectTransform::Of(panel).Stretch();
  Image& dim = MakeBackground(panel, "Dim", "");
  dim.color = Color::FromHex("#050a1f99");
  dim.raycastTarget = true;
  GameObject& frame = MakeGroup(panel, "Frame", kCenter, {0, 0}, {620, 420});
  MakeBackground(frame, "Back", "panel");
  MakeLabel(frame, "Title", "PAUSED", kTop, {0, -10}, {500, 70}, 52, TextFont::Display);
  MakeButton(frame, "btn_Resume", "button_green", "RESUME", kCenter, {-140, 30}, {250, 84}, 38)
      .onClick.Add([&menu] { menu.ButtonResumeGame(); });
  MakeButton(frame, "btn_Home", "button_red", "HOME", kCenter, {140, 30}, {250, 84}, 38)
      .onClick.Add([&menu] { menu.HomeTraining(); });
  const auto toggle = [&](const char* name, float x, void (UIManager::*action)()) -> Image& {
    Button& button = MakeButton(frame, name, "button_round_blue", "", kCenter, {x, -110}, {92, 92});
    button.onClick.Add([&menu, action] { (menu.*action)(); });
    Image& icon = MakeImage(button.gameObject(), "Icon", "", kCenter, {}, {58, 58});
    icon.raycastTarget = false;
    return icon;
  };
  menu.soundImg = &toggle("btn_Sound", -60, &UIManager::ButtonSound);
  menu.musicImg = &toggle("btn_Music", 60, &UIManager::ButtonMusic);
  panel.Hide();
  menu.panelSetting = &panel;
}

}  // namespace

void Training::BuildScene() {
  EnsureKeptObjects();
  // The pitch is only drawn: the course's drill owns the pitch, the ball and the character.
  GameSceneParts parts;
  BuildField(parts);
  parts.ball->angleOrientBall = kShotAngle;
  parts.ball->SetEnabled(false);  // its picture and effects only

  CharacterRig rig = BuildCharacterRig("Player", LookOfHead(Prefs().GetInt(StringUtils::id_player, 1), 0));
  rig.root->tag = "Player";
  rig.shadow->Hide();  // the course's character casts none
  Training& course = rig.root->AddComponent<Training>();
  course._ball = parts.ballObject;
  course._animator = rig.animator;
  course.presenter.ball = parts.ball;
  course.presenter.characters = {rig};

  GameObject& canvas = MakeCanvas("Canvas");
  UIManager& menu = canvas.AddComponent<UIManager>();
  menu.img_Stadium = parts.stadiumBackground;
  BuildControls(canvas, course);
  Label& line = MakeLabel(canvas, "txt_training", "", kTop, {0, -150}, {900, 80}, 54, TextFont::Display);
  course.txt_training = &line;
  BuildPause(canvas, menu);
  EscapeKey::Add(canvas, {"btn_Resume", "btnSetting"}, {Key::Escape, Key::P});

  Image& black = MakeBackground(canvas, "load_panel_black", "");
  black.color = Color::FromHex("#000000");
  black.raycastTarget = true;  // no control reacts while the next step is laid out
  Label& next = MakeLabel(black.gameObject(), "txt_transition", "", kCenter, {0, 0}, {1000, 200}, 56, TextFont::Display);
  next.color = Color::FromHex("#ffd43b");
  course.txt_transition = &next;
  black.gameObject().Hide();
  course.load_panel_black = &black.gameObject();
  // The same shade, fading off the newly laid-out step; it lets every touch through.
  Image& fade = MakeBackground(canvas, "load_panel_fade", "");
  fade.color = Color::FromHex("#000000");
  fade.raycastTarget = false;
  fade.gameObject().Hide();
  course.load_panel_fade = &fade.gameObject();
}
