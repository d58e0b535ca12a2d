/*
 * Builds the versus screen as a tree of objects under one canvas and gives the Loadding component
 * on that canvas pointers to the parts it works with. BuildSide makes one half and returns its
 * parts in a Side, so both halves share one layout and differ in position, name suffix and plate.
 * Names and the stage text are left empty, and the heads and bodies start with stock pictures.
 */
#include "app/LoaddingScene.h"

#include <string>

#include "app/KeptObjects.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/UIBuilder.h"
#include "online/ConnectionLostNotice.h"

namespace {

using namespace ui;

struct Side {
  Label* name;
  Image *head, *body, *shoe;
};

// One side: the head on its body with a shoe, under a name plate. The right side is mirrored so
// both heads face the middle.
Side BuildSide(GameObject& content, const std::string& suffix, float x, const char* plate) {
  GameObject& side = MakeGroup(content, "obj_" + suffix, kCenter, {x, 0}, {360, 600});
  // The sign of x decides which way a side looks: -310 gives 1 and 310 gives -1.
  const float facing = x < 0 ? 1 : -1;
  Image& glow = MakeImage(side, "img_glow", "glow", kCenter, {0, 40}, {380, 380});
  glow.color = Color::FromHex("#ffffff90");
  glow.raycastTarget = false;
  Side s{};
  s.body = &MakeImage(side, "img_Body" + suffix, "body_01", kCenter, {0, -150}, {150, 188});
  // The offset follows facing, so the shoe sits 46 units towards the middle on either side.
  s.shoe = &MakeImage(side, "img_Shoe" + suffix, "shoe_0", kCenter, {46 * facing, -236}, {110, 61});
  s.head = &MakeImage(side, "img_Head" + suffix, "head_01", kCenter, {0, 40}, {270, 270});
  // A scale of -1 flips a picture left to right. The name plate is left out of this loop, since
  // its text would be flipped with it.
  for (Image* img : {s.body, s.shoe, s.head}) img->transform().localScale.x = facing;
  Image& plateImg = MakeImage(side, "img_plate", plate, kTop, {0, 0}, {340, 76});
  plateImg.preserveAspect = false;
  Label& name = MakeLabel(plateImg.gameObject(), "team" + suffix, "", kCenter, {0, 2}, {300, 56}, 40, TextFont::Display);
  name.bestFit = true;
  name.outlineWidth = 2;
  s.name = &name;
  return s;
}

}  // namespace

void BuildLoaddingScene() {
  EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  Loadding& versus = canvas.AddComponent<Loadding>();
  MakeBackground(canvas, "img_bg", "menu_background");
  Image& shade = MakeBackground(canvas, "img_shade", "");
  shade.color = Color::FromHex("#06122a70");

  GameObject& content = MakeGroup(canvas, "obj_content", kCenter, {0, 0}, {1100, 720});
  const Side left = BuildSide(content, "Left", -310, "button_blue");
  const Side right = BuildSide(content, "Right", 310, "button_red");
  versus.teamLeft = left.name;
  versus.img_HeadLeft = left.head;
  versus.img_BodyLeft = left.body;
  versus.img_ShoeLeft = left.shoe;
  versus.teamRight = right.name;
  versus.img_HeadRight = right.head;
  versus.img_BodyRight = right.body;
  versus.img_ShoeRight = right.shoe;

  Label& vs = MakeLabel(content, "txt_vs", "VS", kCenter, {0, 40}, {260, 200}, 180, TextFont::Display);
  vs.color = Color::FromHex("#ffd43b");
  vs.outlineWidth = 6;
  vs.outlineColor = Color::FromHex("#7a2e00");
  vs.shadowOffset = {0, -6};

  Label& stage = MakeLabel(content, "txt_stage", "", kTop, {0, -24}, {400, 60}, 48, TextFont::Display);
  stage.color = Color::FromHex("#ffffff");
  versus.txt_stage = &stage;
  // Only a survival match has a stage to tell, so the label stays hidden unless it is asked for.
  stage.gameObject().Hide();

  versus.img_BallRotation = &MakeImage(content, "img_BallRotation", "ball_0", kBottom, {0, 74}, {90, 90});
  Label& loading = MakeLabel(content, "txt_loading", "LOADING...", kBottom, {0, 24}, {300, 44}, 34, TextFont::Display);
  loading.color = Color::FromHex("#ffffff");
  // Online, a player who leaves before the match: the lobby's notice over everything.
  if (Menu::mode == Menu::MODE::ONLINE_MODE) {
    // In other modes this pointer stays null, so code that uses it must allow for that.
    versus.playerLeaveStatus =
        &ConnectionLostNotice::NoticePanel(canvas, "playerLeaveStatus", RoomController::kPlayerLeftText, "#23304f");
    versus.playerLeaveStatus->Hide();  // until a leave is heard, which may be before the screen starts
  }
}
