// The match scene's HUD and scenery: the score board with the clock and both sides' names, the
// countdown, the whistle, the golden-goal panel, the item buttons, the on-screen controls, the
// pause button and panel, the survival objects, and the helicopters over the stadium.
#include <algorithm>

#include "app/Settings.h"
#include "app/UIBuilder.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/GameScene.h"
#include "match/GetHead_Shoe.h"
#include "match/Helicopter.h"
#include "match/HelicopterController.h"
#include "match/Pitch.h"
#include "match/PressButton.h"
#include "match/UIManager.h"

using namespace ui;

namespace {

constexpr Color kGold{1.0f, 0.84f, 0.2f, 1};
// The alpha of 0.6 keeps the match faintly visible behind an open panel.
constexpr Color kDim{0.02f, 0.04f, 0.12f, 0.6f};
constexpr Color kWaiting{0.55f, 0.55f, 0.6f, 1};  // an item button until its fill completes

// A picture on top of a button that lets its pointers through to the button.
Image& Icon(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 size) {
  Image& icon = MakeImage(parent, name, sprite, kCenter, {}, size);
  icon.raycastTarget = false;
  return icon;
}

// A darkened layer over the whole screen that catches every pointer below a panel.
void Dim(GameObject& panel) {
  Image& dim = MakeBackground(panel, "Dim", "");
  dim.color = kDim;
  dim.raycastTarget = true;
}

// Press, release and leave feel for a menu button.
void AddPressFeel(Button& button, PressButton& press) {
  GameObject& obj = button.gameObject();
  button.pressedScale = 1;  // PressButton does the growing
  // The handlers keep references, so press and the button's object must live as long as the button
  // can fire. Both belong to the same canvas.
  button.onPress.Add([&press, &obj] { press.MoveDownButton(obj); });
  button.onRelease.Add([&press, &obj] { press.MoveUpButton(obj); });
  button.onExit.Add([&press, &obj] { press.MoveExitButton(obj); });
}

// A side's name beside the score board, reading outward from it.
Label& SideName(GameObject& canvas, const std::string& name, float x) {
  Label& label = MakeLabel(canvas, name, "", kTop, {x, -30}, {210, 44}, 30, TextFont::Display);
  // The sign of x picks the side: a label at -372 is right-aligned and one at 372 left-aligned, so
  // both names start next to the board whatever their length.
  label.alignment = x < 0 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
  // A long name stays on one line and shrinks to its box instead of breaking into a second row.
  label.wrap = false;
  label.bestFit = true;
  return label;
}

// Needs parts.ui, which BuildMatchHud sets before this call. The controller is optional; without
// it the goal labels stay unwired, but the clock, heads and names still work.
void WireScoreBoard(const ScoreBoard& board, GameSceneParts& parts, GetHead_Shoe& dress) {
  parts.ui->timeText = board.clock;
  if (parts.controller) {
    parts.controller->text_GoalsLeft = board.goalsLeft;
    parts.controller->text_GoalsRight = board.goalsRight;
  }
  dress.img_headLeft = board.headLeft;
  dress.img_headRight = board.headRight;
  dress.nameTeamAI = board.nameLeft;
  dress.nameTeamPlayer = board.nameRight;
}

// Builds the pictures and the golden-goal panel that the controller shows during play, and hands
// it each one. The whistle and the panel start hidden, while the countdown starts visible on its
// first picture.
void BuildMatchSignals(GameObject& canvas, GameController& gc) {
  // Filled in the order the countdown runs, and before the image below, which takes entry 0 as its
  // first picture.
  gc.time123 = {"countdown_3", "countdown_2", "countdown_1", "countdown_go"};
  Image& countdown = MakeImage(canvas, "img_timeKeepBall", gc.time123[0], kCenter, {0, 60}, {260, 260});
  countdown.raycastTarget = false;
  gc.img_timeKeepBall = &countdown;

  Image& whistle = MakeImage(canvas, "img_whistle", "whistle", kCenter, {0, 60}, {220, 220});
  whistle.raycastTarget = false;
  whistle.gameObject().Hide();
  gc.img_whistle = &whistle.gameObject();

  GameObject& gold = CreateObject("panelGoldGoal", &canvas);
  RectTransform::Of(gold).Stretch();
  // The dim layer is made first because later siblings draw on top; created after the button, it
  // would cover it and catch its pointers.
  Dim(gold);
  MakeImage(gold, "Title", "golden_goal_text", kCenter, {0, 90}, {760, 190}).raycastTarget = false;
  Label& rule = MakeLabel(gold, "Rule", "NEXT GOAL WINS", kCenter, {0, -20}, {700, 50}, 36, TextFont::Display);
  rule.color = kGold;
  Button& play = MakeButton(gold, "btn_YesGoldGoal", "button_yellow", "PLAY ON", kCenter, {0, -120}, {300, 100}, 44);
  // The controller is held by reference, so it must outlive this button.
  play.onClick.Add([&gc] { gc.ButtonYesGoldGoal(); });
  gold.Hide();
  gc.panelGoldGoal = &gold;
}

// The two item buttons; the fill picture must be the first child of each.
void BuildItems(GameObject& canvas, GameController* gc, Character2DController* human) {
  GameObject& items = MakeGroup(canvas, "item", kBottomLeft, {290, 31}, {200, 92});
  const auto item = [&](const char* name, const char* icon, Vec2 at) -> Button& {
    Button& button = MakeButton(items, name, "item_frame", "", kLeft, at, {92, 92});
    // Creating the fill before the icon keeps it ahead of the icon among the children and lets the
    // icon draw over it.
    Image& fill = MakeImage(button.gameObject(), "item_fill", "item_fill", kCenter, {}, {92, 92});
    fill.fillMethod = FillMethod::Radial360;
    // Starts empty.
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    Icon(button.gameObject(), "Icon", icon, {58, 58});
    button.gameObject().GetComponent<Image>()->color = kWaiting;
    return button;
  };
  // Two 92-wide buttons, 104 apart, leave a gap of 12 and take up 196 of the group's 200 units.
  Button& x2 = item("btn_x2", "icon_x2", {0, 0});
  Button& ice = item("btn_ice", "icon_ice", {104, 0});
  // Without a human character the buttons are still built, but a click on them does nothing.
  if (human) {
    GameObject& x2Obj = x2.gameObject();
    GameObject& iceObj = ice.gameObject();
    // Each handler passes its own button's object along with the click.
    x2.onClick.Add([human, &x2Obj] { human->ButtonX2Player(x2Obj); });
    ice.onClick.Add([human, &iceObj] { human->ButtonItemIce(iceObj); });
  }
  if (gc) gc->item = &items;
}

// The on-screen controls, found by the character through their tags. The character gives them
// their pressed look.
void BuildControls(GameObject& canvas, Character2DController* human) {
  const auto control = [&](const char* tag, const char* sprite, Vec2 anchor, Vec2 at, float size) -> Button& {
    Button& button = MakeButton(canvas, tag, sprite, "", anchor, at, {size, size});
    // The tag doubles as the object's name. These strings are what the character searches for, so
    // a change here must be matched there.
    button.gameObject().tag = tag;
    button.pressedScale = 1;
    return button;
  };
  // One row along the bottom edge, over the strip of ground in front of the stand.
  Button& left = control("ControlButtonLeft", "control_left", kBottomLeft, {18, 18}, 120);
  // The offset of 150 is the left button's 18, its width of 120 and a gap of 12. Jump and kick
  // mirror the pair from the right edge with negative offsets.
  Button& right = control("ControlButtonRight", "control_right", kBottomLeft, {150, 18}, 120);
  Button& jump = control("ControlButtonJump", "control_jump", kBottomRight, {-18, 18}, 120);
  Button& shoot = control("ControlButtonShoot", "control_kick", kBottomRight, {-150, 18}, 120);

  // Made before the fire button, so the button draws over the ring, and closed to pointers so that
  // it can't swallow a press meant for the controls.
  Image& ring = MakeImage(canvas, "ControlButtonImageLoading", "charge_ring", kBottomRight, {-276, 12}, {132, 132});
  ring.gameObject().tag = "ControlButtonImageLoading";
  ring.fillMethod = FillMethod::Radial360;
  ring.fillAmount = 0;
  ring.raycastTarget = false;
  // Centred in the ring: the button is 32 smaller, so its offset moves in by 16 on both axes, from
  // (-276, 12) to (-292, 28). Resizing one means moving the other.
  Button& fire = control("ControlButtonShootLow", "button_round_red", kBottomRight, {-292, 28}, 100);
  Icon(fire.gameObject(), "Icon", "icon_fire", {66, 66});

  // The buttons exist and carry their tags even when there is no character to drive.
  if (!human) return;
  left.onPress.Add([human] { human->Move(-1); });
  // Each direction has its own stop call, so the character can tell which of the two buttons was
  // let go.
  left.onRelease.Add([human] { human->StopMoveLeft(); });
  right.onPress.Add([human] { human->Move(1); });
  right.onRelease.Add([human] { human->StopMoveRigh(); });
  jump.onPress.Add([human] { human->Jump(); });
  jump.onRelease.Add([human] { human->StopJump(); });
  GameObject& shootObj = shoot.gameObject();
  shoot.onPress.Add([human] { human->Shoot(); });
  // The kick and fire buttons start with different calls but both end in StopShoot, which receives
  // the object of the button released.
  shoot.onRelease.Add([human, &shootObj] { human->StopShoot(shootObj); });
  GameObject& fireObj = fire.gameObject();
  fire.onPress.Add([human] { human->Shoot2(); });
  fire.onRelease.Add([human, &fireObj] { human->StopShoot(fireObj); });
}

// A friend match for two on one device: each half of the screen holds one person's controls,
// from its outer edge inward — the run buttons, the fire shot in its charge ring, kick and jump
// along the bottom, and that person's two item buttons in the half's top corner. Player 2's set
// is player 1's mirror image on the right half; its tags and item names end in the second
// player's suffix. On a screen narrower than 16:9 the row shrinks to stay inside its half.
constexpr float kRowWidth = 594;  // a half's row of controls at full size, from the edge

void BuildHalfControls(GameObject& canvas, Character2DController& human, const std::string& suffix, bool rightHalf,
                       GameObject*& itemGroup) {
  const float f = std::clamp((Canvas::Size().x / 2 - 24) / kRowWidth, 0.7f, 1.0f);
  const float size = 104 * f, edge = 14 * f, step = 112 * f;
  const Vec2 anchor = rightHalf ? kBottomRight : kBottomLeft;
  const float out = rightHalf ? -1.0f : 1.0f;  // from the half's outer edge towards the middle
  const auto control = [&](const std::string& tag, const char* sprite, float x, float side, float y) -> Button& {
    Button& button = MakeButton(canvas, tag + suffix, sprite, "", anchor, {out * x, y}, {side, side});
    button.gameObject().tag = tag + suffix;
    button.pressedScale = 1;
    return button;
  };
  // Player 2's run buttons read left to right like player 1's: its left button is the inner one.
  Button& left = control("ControlButtonLeft", "control_left", rightHalf ? edge + step : edge, size, edge);
  Button& right = control("ControlButtonRight", "control_right", rightHalf ? edge : edge + step, size, edge);
  Image& ring = MakeImage(canvas, "ControlButtonImageLoading" + suffix, "charge_ring", anchor,
                          {out * (edge + 2 * step + 12 * f), edge - 6 * f}, {116 * f, 116 * f});
  ring.gameObject().tag = "ControlButtonImageLoading" + suffix;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillAmount = 0;
  ring.raycastTarget = false;
  Button& fire = control("ControlButtonShootLow", "button_round_red", edge + 2 * step + 26 * f, 88 * f,
                         edge + 8 * f);  // in its ring
  Icon(fire.gameObject(), "Icon", "icon_fire", {58 * f, 58 * f});
  Button& shoot = control("ControlButtonShoot", "control_kick", edge + 3 * step + 28 * f, size, edge);
  Button& jump = control("ControlButtonJump", "control_jump", edge + 4 * step + 28 * f, size, edge);

  // The items in the half's top corner, under the side's name, clear of the goal mouth.
  GameObject& items = MakeGroup(canvas, "item" + suffix, rightHalf ? kTopRight : kTopLeft, {out * 20, -112}, {184, 84});
  const auto item = [&](const std::string& name, const char* icon, float x) -> Button& {
    Button& button = MakeButton(items, name + suffix, "item_frame", "", rightHalf ? kRight : kLeft, {out * x, 0},
                                {84, 84});
    Image& fillImg = MakeImage(button.gameObject(), "item_fill", "item_fill", kCenter, {}, {84, 84});
    fillImg.fillMethod = FillMethod::Radial360;
    fillImg.fillAmount = 0;
    fillImg.raycastTarget = false;
    Icon(button.gameObject(), "Icon", icon, {52, 52});
    button.gameObject().GetComponent<Image>()->color = kWaiting;
    return button;
  };
  Button& x2 = item("btn_x2", "icon_x2", 0);
  Button& ice = item("btn_ice", "icon_ice", 96);
  itemGroup = &items;

  Character2DController* h = &human;
  GameObject& x2Obj = x2.gameObject();
  GameObject& iceObj = ice.gameObject();
  x2.onClick.Add([h, &x2Obj] { h->ButtonX2Player(x2Obj); });
  ice.onClick.Add([h, &iceObj] { h->ButtonItemIce(iceObj); });
  left.onPress.Add([h] { h->Move(-1); });
  left.onRelease.Add([h] { h->StopMoveLeft(); });
  right.onPress.Add([h] { h->Move(1); });
  right.onRelease.Add([h] { h->StopMoveRigh(); });
  jump.onPress.Add([h] { h->Jump(); });
  jump.onRelease.Add([h] { h->StopJump(); });
  GameObject& shootObj = shoot.gameObject();
  shoot.onPress.Add([h] { h->Shoot(); });
  shoot.onRelease.Add([h, &shootObj] { h->StopShoot(shootObj); });
  GameObject& fireObj = fire.gameObject();
  fire.onPress.Add([h] { h->Shoot2(); });
  fire.onRelease.Add([h, &fireObj] { h->StopShoot(fireObj); });
}

void BuildTwoPlayerControls(GameObject& canvas, GameSceneParts& parts) {
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  BuildHalfControls(canvas, *parts.human, "", false, first);
  BuildHalfControls(canvas, *parts.secondHuman, kSecondPlayerSuffix, true, second);
  if (parts.controller) {
    parts.controller->item = first;
    parts.controller->secondItem = second;
  }
}

// Builds the round pause button and the hidden panel it belongs to. The actions go to the
// UIManager; the controller, if present, only receives the pause button's object.
void BuildPause(GameObject& canvas, GameController* gc, UIManager& menu, PressButton& press) {
  Button& pause = MakeButton(canvas, "btnSetting", "button_round_blue", "", kTopRight, {-22, -14}, {84, 84});
  Icon(pause.gameObject(), "Icon", "icon_pause", {52, 52});
  AddPressFeel(pause, press);
  pause.onClick.Add([&menu] { menu.ButtonSetting(); });
  if (gc) gc->btnSetting = &pause.gameObject();

  GameObject& panel = CreateObject("panelSetting", &canvas);
  RectTransform::Of(panel).Stretch();
  Dim(panel);
  GameObject& frame = MakeGroup(panel, "Frame", kCenter, {0, 0}, {660, 470});
  MakeBackground(frame, "Back", "panel");
  MakeLabel(frame, "Title", "PAUSED", kTop, {0, -10}, {500, 70}, 52, TextFont::Display);

  struct Choice {
    const char* name;
    const char* sprite;
    const char* text;
    Vec2 at;
    // A pointer to a member function lets one loop build buttons with different actions, so a new
    // choice needs only another row in the table below.
    void (UIManager::*action)();
  };
  const Choice choices[] = {
      {"btn_Resume", "button_green", "RESUME", {-140, 70}, &UIManager::ButtonResumeGame},
      {"btn_Restart", "button_blue", "RESTART", {140, 70}, &UIManager::RestartMatch},
      {"btn_Surrender", "button_orange", "SURRENDER", {-140, -40}, &UIManager::Surrender},
      {"btn_Home", "button_red", "HOME", {140, -40}, &UIManager::ButtonHome},
  };
  for (const Choice& c : choices) {
    Button& button = MakeButton(frame, c.name, c.sprite, c.text, kCenter, c.at, {250, 84}, 38);
    AddPressFeel(button, press);
    // The action is copied into the handler because the choices array ends with this function; a
    // captured reference to c would dangle by the time of a click.
    button.onClick.Add([&menu, action = c.action] { (menu.*action)(); });
  }

  // Returns the icon rather than the button, since the icon is what the UIManager keeps for each
  // toggle.
  const auto toggle = [&](const char* name, float x, void (UIManager::*action)()) -> Image& {
    Button& button = MakeButton(frame, name, "button_round_blue", "", kCenter, {x, -150}, {92, 92});
    AddPressFeel(button, press);
    button.onClick.Add([&menu, action] { (menu.*action)(); });
    return Icon(button.gameObject(), "Icon", "", {58, 58});
  };
  menu.soundImg = &toggle("btn_Sound", -150, &UIManager::ButtonSound);
  menu.musicImg = &toggle("btn_Music", -40, &UIManager::ButtonMusic);
  // Both icons were created under the name "Icon"; separate names make them distinguishable in a
  // search by name.
  menu.soundImg->gameObject().name = "soundImg";
  menu.musicImg->gameObject().name = "musicImg";
  // The settings open over the paused match and close back to this panel.
  Button& settings = MakeButton(frame, "btn_Settings", "button_purple", "SETTINGS", kCenter, {170, -150}, {190, 76}, 32);
  AddPressFeel(settings, press);
  settings.onClick.Add([&canvas] {
    // A second press while the settings are open must not stack another panel on the first.
    if (canvas.Find("pn_settings")) return;
    Settings& screen = Settings::BuildPanel(canvas, [] {
      // The panel is looked up again when it closes, so the callback holds no pointer that could
      // outlive it.
      if (GameObject* open = FindByName("pn_settings")) Destroy(open);
    });
    (void)screen;
  });

  // Hidden only as the panel's root, so showing that one object brings back the whole menu.
  panel.Hide();
  menu.panelSetting = &panel;
}

// Objects the survival run shows; hidden in every other mode.
void BuildSurvival(GameObject& canvas, GameController* gc, GetHead_Shoe& dress) {
  GameObject& stage = MakeGroup(canvas, "obj_stage_survival", kTopLeft, {22, -112}, {220, 50});
  MakeBackground(stage, "Plate", "button_blue");
  Label& caption = MakeLabel(stage, "Caption", "STAGE", kLeft, {14, 0}, {120, 46}, 32, TextFont::Display);
  caption.alignment = TextAnchor::MiddleLeft;
  Label& stageText = MakeLabel(stage, "txt_stage", "1", kRight, {-14, 0}, {80, 46}, 38, TextFont::Display);
  stageText.alignment = TextAnchor::MiddleRight;
  stageText.color = kGold;
  // One heart per life of a run, in order.
  GameObject& lives = MakeGroup(canvas, "img_life_player", kTopLeft, {22, -170}, {3 * 60, 56});
  // The hearts sit at x = 0, 60 and 120, each 56 wide, so the last ends at 176 inside the 180-wide
  // group. Their names run from life1 to life3.
  for (int i = 0; i < 3; ++i)
    MakeImage(lives, "life" + std::to_string(i + 1), "icon_heart", kLeft, {60.0f * i, 0}, {56, 56}).raycastTarget = false;
  GameObject& time = MakeGroup(canvas, "obj_time", kTop, {0, -104}, {200, 40});
  // These sit exactly where the score board's name labels are. The two pairs don't overlap in text
  // because GetHead_Shoe::SetNames fills only this pair in survival and leaves the board's pair
  // empty.
  dress.txt_nameTeam_left_survival = &SideName(canvas, "txt_nameTeam_left_survival", -372);
  dress.txt_nameTeam_right_survival = &SideName(canvas, "txt_nameTeam_right_survival", 372);
  // Hiding comes before the controller check, so the objects stay out of sight in a scene without
  // a controller too.
  for (GameObject* obj : {&stage, &lives, &time, &dress.txt_nameTeam_left_survival->gameObject(),
                          &dress.txt_nameTeam_right_survival->gameObject()})
    obj->Hide();
  if (!gc) return;
  gc->obj_stage_survival = &stage;
  gc->txt_stage = &stageText;
  gc->img_life_player = &lives;
  gc->obj_time = &time;
}

// The survival run's save-me offer, over everything else of the match.
void BuildSaveMe(GameObject& canvas, GameController& gc) {
  GameObject& saveMe = CreateObject("panelSaveMe", &canvas);
  RectTransform::Of(saveMe).Stretch();
  Dim(saveMe);
  GameObject& frame = MakeGroup(saveMe, "Frame", kCenter, {0, 0}, {660, 430});
  MakeBackground(frame, "Back", "panel");
  MakeLabel(frame, "Title", "SAVE ME!", kTop, {0, -12}, {520, 72}, 56, TextFont::Display).color = kGold;
  MakeImage(frame, "img_heart", "icon_heart", kCenter, {0, 50}, {110, 110}).raycastTarget = false;
  MakeLabel(frame, "txt_offer", "WATCH A VIDEO FOR ONE MORE LIFE", kCenter, {0, -30}, {600, 44}, 30, TextFont::Display);
  Button& watch =
      MakeButton(frame, "btn_watchvideo", "button_green", "WATCH", kBottom, {-140, 40}, {250, 90}, 42);
  Button& exit = MakeButton(frame, "btn_exit_saveme", "button_red", "NO THANKS", kBottom, {140, 40}, {250, 90}, 36);
  Label& cantLoad =
      MakeLabel(frame, "cantLoadAds", "NO VIDEO AVAILABLE, TRY AGAIN LATER", kBottom, {0, 136}, {600, 36}, 26);
  cantLoad.color = Color::FromHex("#ff8a80");
  // Hidden separately from the panel, so opening the offer doesn't show the failure message along
  // with it.
  cantLoad.gameObject().Hide();
  saveMe.Hide();
  gc.panelSaveMe = &saveMe;
  // The controller gets the button and the message as objects, so it can show or hide each on its
  // own.
  gc.btn_watchvideo = &watch.gameObject();
  gc.cantLoadAds = &cantLoad.gameObject();
  watch.onClick.Add([&gc] { gc.ButtonWatchAds(); });
  exit.onClick.Add([&gc] { gc.ButtonExitSaveMe(); });
}

// The characters' head, body and shoe pictures.
void DressCharacters(GameSceneParts& parts, GetHead_Shoe& dress) {
  // Looks a part up under the character's "Root" child. A missing character or part gives null,
  // which GetHead_Shoe skips when it sets the pictures.
  const auto picture = [](GameObject* character, const char* part) -> SpriteRenderer* {
    GameObject* obj = character ? character->Find(std::string("Root/") + part) : nullptr;
    return obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  };
  dress.headPlayer = picture(parts.humanObject, "Head");
  dress.bodyPlayer = picture(parts.humanObject, "Body");
  dress.shoePlayer = picture(parts.humanObject, "Shoe");
  dress.headAI = picture(parts.opponentObject, "Head");
  dress.bodyAI = picture(parts.opponentObject, "Body");
  dress.shoeAI = picture(parts.opponentObject, "Shoe");
}

// A helicopter copy: the picture on the root (mirrored, since the art faces right and it flies
// left) and the banner it tows behind it.
GameObject& HelicopterTemplate() {
  GameObject& heli = CreateObject("Helicopter");
  heli.transform.localScale = {0.62f, 0.62f, 1};
  SpriteRenderer& body = heli.AddComponent<SpriteRenderer>();
  // This picture and the banner's are defaults; SpawnHelicopter replaces them on the copy.
  body.sprite = "helicopter";
  body.flipX = true;
  body.sortingOrder = 11;
  heli.AddComponent<Helicopter>();
  // SpawnHelicopter finds this child by the name "banner", so the name must stay the same in both
  // places.
  GameObject& banner = CreateObject("banner", &heli);
  // The offset is scaled by the parent: 5.5 * 0.62 puts the banner about 3.4 units to the right,
  // behind a helicopter flying left. Flipping the body's picture doesn't move its children.
  banner.transform.localPosition = {5.5f, -0.35f, 0};  // just clear of the tail
  banner.transform.localScale = {1.3f, 1.3f, 1};  // big enough to read the advert
  SpriteRenderer& cloth = banner.AddComponent<SpriteRenderer>();
  cloth.sprite = "banner";
  // One below the body's 11, so the helicopter covers the banner where they meet.
  cloth.sortingOrder = 10;
  return heli;
}

void BuildHelicopters() {
  GameObject& obj = CreateObject("HelicopterController");
  HelicopterController& heli = obj.AddComponent<HelicopterController>();
  heli.helicopters = {"helicopter", "helicopter_1", "helicopter_2"};
  // Paired with the helicopters by index: a copy with picture 1 tows "banner_2". Keep both lists
  // in the same order.
  heli.ads = {"banner_1", "banner_2", "banner_3"};
  heli.helicopter = HelicopterTemplate;
  // Half of the camera's half-height above its centre is three quarters of the way up the view.
  GameObject& start = CreateObject("heliStartPoint", &obj);
  // Off the right edge of the view, in the sky below the score board.
  start.transform.localPosition = {pitch::kMinWorldWidth / 2 + 2.5f, pitch::kCameraCentreY + 0.5f * pitch::kCameraHalfHeight, 0};
  heli.heliStartPoint = &start;
}

}  // namespace

void BuildMatchHud(GameSceneParts& parts) {
  GameObject& canvas = MakeCanvas("Canvas");
  parts.canvas = &canvas;
  UIManager& menu = canvas.AddComponent<UIManager>();
  parts.ui = &menu;
  PressButton& press = canvas.AddComponent<PressButton>();
  GetHead_Shoe& dress = canvas.AddComponent<GetHead_Shoe>();
  GameController* gc = parts.controller;

  if (parts.stadiumBackground) menu.img_Stadium = parts.stadiumBackground;
  DressCharacters(parts, dress);

  // Later siblings draw on top: the play controls first, the panels last.
  if (parts.secondHuman && parts.human) {
    BuildTwoPlayerControls(canvas, parts);
  } else {
    BuildControls(canvas, parts.human);
    BuildItems(canvas, gc, parts.human);
  }
  WireScoreBoard(BuildScoreBoard(canvas), parts, dress);
  BuildSurvival(canvas, gc, dress);
  if (gc) BuildMatchSignals(canvas, *gc);
  BuildPause(canvas, gc, menu, press);
  if (gc) BuildSaveMe(canvas, *gc);
  BuildHelicopters();
}

ScoreBoard BuildScoreBoard(GameObject& canvas) {
  ScoreBoard b;
  GameObject& board = MakeGroup(canvas, "ScoreBoard", kTop, {0, -10}, {330, 88});
  MakeBackground(board, "Plate", "button_blue");
  Image& clockBack = MakeImage(board, "ClockPlate", "bar_back", kCenter, {0, 0}, {118, 60});
  // Lets the plate stretch to the full 118 by 60 behind the clock instead of keeping its picture's
  // proportions.
  clockBack.preserveAspect = false;
  b.clock = &MakeLabel(board, "timeText", "90", kCenter, {0, 1}, {118, 60}, 46, TextFont::Display);
  b.clock->color = kGold;
  b.goalsLeft = &MakeLabel(board, "text_GoalsLeft", "0", kLeft, {26, 2}, {76, 72}, 58, TextFont::Display);
  b.goalsRight = &MakeLabel(board, "text_GoalsRight", "0", kRight, {-26, 2}, {76, 72}, 58, TextFont::Display);

  // Each side's head and name, outward from the board.
  b.headLeft = &MakeImage(canvas, "img_headLeft", "head_01", kTop, {-218, -8}, {92, 92});
  b.headRight = &MakeImage(canvas, "img_headRight", "head_02", kTop, {218, -8}, {92, 92});
  b.nameLeft = &SideName(canvas, "nameTeamAI", -372);
  b.nameRight = &SideName(canvas, "nameTeamPlayer", 372);
  return b;
}
