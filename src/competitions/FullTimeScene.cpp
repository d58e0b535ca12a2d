// The results scene: the match's stadium behind the verdict banner, both sides with the score
// between them, the coins the match pays, the coin balance and the two ways back to the menu.
#include <string>

#include "ads/NewAds.h"
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "competitions/FullTime.h"
#include "profile/RatePanelBuilder.h"

namespace {

using namespace ui;

// The parts of one side that BuildScene needs afterwards. The pointers own nothing: it copies them
// into the FullTime fields.
struct Side {
  Label* name;
  Image *head, *body;
};

// One side: the head on its body over a name plate; the right side is mirrored so both heads
// face the score.
Side BuildSide(GameObject& panel, const std::string& suffix, float x, const char* plate) {
  GameObject& side = MakeGroup(panel, "obj_" + suffix, kCenter, {x, 10}, {320, 460});
  // Only the sign of x counts: the left side at -340 gets 1 and keeps the art as drawn, the right
  // side at 340 gets -1 and is flipped.
  const float facing = x < 0 ? 1 : -1;
  Image& glow = MakeImage(side, "img_glow", "glow", kCenter, {0, 50}, {320, 320});
  glow.color = Color::FromHex("#ffffff80");
  glow.raycastTarget = false;
  Side s{};
  // Made before the head so that the head lies over it: the body reaches up to -84 + 77.5 = -6.5
  // and the head down to 60 - 115 = -55, an overlap of 48.5.
  s.body = &MakeImage(side, "body_" + suffix, "body_01", kCenter, {0, -84}, {124, 155});
  s.head = &MakeImage(side, "head_" + suffix, "head_01", kCenter, {0, 60}, {230, 230});
  // Flips the two images and not the group, since a negative scale there would also mirror the
  // name on the plate.
  for (Image* img : {s.body, s.head}) img->transform().localScale.x = facing;
  Image& plateImg = MakeImage(side, "img_plate", plate, kBottom, {0, 0}, {300, 68});
  plateImg.preserveAspect = false;
  Label& name = MakeLabel(plateImg.gameObject(), "text_TeamName" + suffix, "", kCenter, {0, 2}, {264, 50}, 36,
                          TextFont::Display);
  name.bestFit = true;
  s.name = &name;
  return s;
}

// The end of a survival run, over the bottom row of the result panel.
void BuildSurvivalRun(GameObject& panel, FullTime& screen) {
  GameObject& run = MakeGroup(panel, "obj_survival", kBottom, {0, 0}, {1100, 240});
  // Where the full-time caption is in other modes, clear of the coins and the x2 video below.
  Label& stages =
      MakeLabel(panel, "txt_survival_stages", "", kCenter, {0, 136}, {600, 50}, 40, TextFont::Display);
  stages.color = Color::FromHex("#ffd43b");
  // Hidden on its own, because this label hangs on the panel: hiding or showing the run group
  // leaves it untouched.
  stages.gameObject().Hide();
  screen.txt_survival_stages = &stages;
  struct Control {
    const char* name;
    const char* sprite;
    const char* text;
    float x;
    void (FullTime::*action)();
    GameObject** field;
  };
  // COLLECT and PLAY AGAIN share x = 70, so showing both would stack them. NEW HEAD at 390 leaves
  // a gap of 20: 70 + 150 = 220 against 390 - 150 = 240. Each row also points to the screen field
  // that receives its button's object.
  const Control controls[] = {
      {"btn_collect_survival", "button_green", "COLLECT", 70, &FullTime::ButtonNoContinueSurvival,
       &screen.btn_collect_survival},
      {"btn_replay", "button_green", "PLAY AGAIN", 70, &FullTime::ButtonReplay, &screen.btn_replay},
      {"btn_continue_survival", "button_blue", "NEW HEAD", 390, &FullTime::ButtonYesContinueSurvival,
       &screen.btn_continue_survival},
  };
  for (const Control& c : controls) {
    Button& button = MakeButton(run, c.name, c.sprite, c.text, kBottom, {c.x, 38}, {300, 96}, 44);
    // The action is copied into the handler because the table is a local, gone by the time of a
    // tap; screen is a component on the canvas, so a reference serves.
    button.onClick.Add([&screen, action = c.action] { (screen.*action)(); });
    *c.field = &button.gameObject();
  }
  run.Hide();
  screen.obj_survival = &run;
}

}  // namespace

void FullTime::BuildScene() {
  EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  FullTime& screen = canvas.AddComponent<FullTime>();
  screen.sp_YouWin = {"result_win_0", "result_win_1"};
  screen.sp_YouDraw = {"result_draw_0", "result_draw_1"};
  screen.sp_YouLose = {"result_lose_0", "result_lose_1"};

  Image& stadium = MakeBackground(canvas, "stadium", "stadium_0");
  screen.stadium = &stadium;
  // Made after the stadium and before the panel, so the tint darkens the stadium and not the heads
  // and texts.
  MakeBackground(canvas, "img_shade", "").color = Color::FromHex("#06122ab8");

  // The result panel.
  GameObject& panel = MakeGroup(canvas, "obj_result", kCenter, {0, 0}, {1100, 720});
  screen.obj_result = &panel;
  screen.img_Result = &MakeImage(panel, "img_Result", "result_win_0", kTop, {0, -8}, {600, 171});

  // The sides are 320 wide, so at -340 and 340 their inner edges are at -180 and 180, leaving
  // exactly the 360 that the score label takes.
  const Side left = BuildSide(panel, "Left", -340, "button_blue");
  const Side right = BuildSide(panel, "Right", 340, "button_red");
  screen.text_TeamNameLeft = left.name;
  screen.head_Left = left.head;
  screen.body_Left = left.body;
  screen.text_TeamNameRight = right.name;
  screen.head_Right = right.head;
  screen.body_Right = right.body;

  // The second player of each side, shown after a two-against-two online match.
  auto second = [&panel](const std::string& suffix, float x, const char* plate, GameObject** group, Label** text) {
    Image& img = MakeImage(panel, "secondPlayer" + suffix, plate, kCenter, {x, -250}, {220, 46});
    img.preserveAspect = false;
    Label& name = MakeLabel(img.gameObject(), "secondPlayer" + suffix + "Text", "", kCenter, {0, 1}, {196, 36}, 28,
                            TextFont::Display);
    name.bestFit = true;
    // The name is a child of the plate, so this one switch hides both.
    img.gameObject().Hide();
    *group = &img.gameObject();
    *text = &name;
  };
  second("Left", -360, "button_blue", &screen.secondPlayerLeft, &screen.secondPlayerLeftText);
  second("Right", 360, "button_red", &screen.secondPlayerRight, &screen.secondPlayerRightText);

  Label& caption = MakeLabel(panel, "txt_full_time", "FULL TIME", kCenter, {0, 136}, {320, 50}, 40, TextFont::Display);
  caption.color = Color::FromHex("#ffffff");
  screen.txt_full_time = &caption.gameObject();
  Label& score = MakeLabel(panel, "text_resultGoal", "0 - 0", kCenter, {0, 56}, {360, 130}, 124, TextFont::Display);
  score.bestFit = true;
  score.color = Color::FromHex("#ffd43b");
  score.outlineWidth = 6;
  score.outlineColor = Color::FromHex("#7a2e00");
  score.shadowOffset = {0, -6};
  screen.text_resultGoal = &score;

  // A friendly for two shows the winner by side instead of the banner, and pays nothing.
  Label& winner = MakeLabel(panel, "txt_friendly_result", "", kTop, {0, -40}, {900, 110}, 92, TextFont::Display);
  winner.color = Color::FromHex("#ffd43b");
  winner.outlineWidth = 5;
  winner.outlineColor = Color::FromHex("#7a2e00");
  // Starts hidden because it takes the banner's place at the top of the panel; img_Result starts
  // shown, so showing one calls for hiding the other.
  winner.gameObject().Hide();
  screen.txt_friendly_result = &winner;
  Label& note = MakeLabel(panel, "txt_friendly_note", "FRIENDLY MATCH - NO COINS", kCenter, {0, -84}, {560, 50}, 34,
                          TextFont::Display);
  // Centred on the same point as the reward box, which starts shown, so the two are alternatives.
  note.gameObject().Hide();
  screen.txt_friendly_note = &note;

  // The coins of this match.
  GameObject& reward = MakeGroup(panel, "objMoneyMatch", kCenter, {0, -84}, {280, 120});
  Image& rewardBack = reward.AddComponent<Image>();
  rewardBack.color = Color::FromHex("#06122ad8");
  rewardBack.raycastTarget = false;
  Label& rewardTitle = MakeLabel(reward, "txt_reward", "REWARD", kTop, {0, -4}, {240, 38}, 32, TextFont::Display);
  rewardTitle.color = Color::FromHex("#ffffff");
  MakeImage(reward, "icon_coin", "icon_coin", kBottomLeft, {34, 12}, {60, 60}).raycastTarget = false;
  Label& amount = MakeLabel(reward, "text_AmoutMoneyMatch", "0", kBottomLeft, {104, 8}, {150, 68}, 58, TextFont::Display);
  amount.alignment = TextAnchor::MiddleLeft;
  amount.color = Color::FromHex("#ffd43b");
  screen.objMoneyMatch = &reward;
  screen.text_AmoutMoneyMatch = &amount;

  // Twice the coins for a rewarded video, under the coins it doubles.
  Button& x2 = MakeButton(panel, "btnx2", "button_yellow", "", kCenter, {0, -182}, {176, 64});
  x2.onClick.Add([&screen] { screen.ButtonX2Money(); });
  screen.btnx2 = &x2.gameObject();
  Image& video = MakeImage(x2.gameObject(), "btnWatchVideo", "icon_video", kLeft, {14, 2}, {56, 56});
  video.raycastTarget = false;
  screen.btnWatchVideo = &video.gameObject();
  screen.textWatchVideo = &MakeLabel(x2.gameObject(), "textWatchVideo", "x2", kRight, {-22, 2}, {80, 56}, 46,
                                     TextFont::Display);
  // Hangs on the canvas and not the panel, so it keeps to the bottom edge of the screen whatever
  // the panel's size.
  Label& noVideo = MakeLabel(canvas, "txt_cantloadvideo", "No video right now, try again later", kBottom, {0, 4},
                             {600, 30}, 24, TextFont::Bold);
  noVideo.color = Color::FromHex("#ff8a80");
  noVideo.gameObject().Hide();
  screen.txt_cantloadvideo = &noVideo;

  Button& home = MakeIconButton(panel, "btn_home", "button_round_blue", "icon_home", kBottom, {-190, 34}, 104);
  home.onClick.Add([&screen] { screen.ButtonHome(); });
  screen.buttonHome = &home.gameObject();
  // Sits where the survival COLLECT and PLAY AGAIN buttons do, since the run group shares the
  // panel's width and bottom edge; showing CONTINUE along with them would stack the buttons.
  Button& next = MakeButton(panel, "btn_continue", "button_green", "CONTINUE", kBottom, {70, 38}, {320, 96}, 48);
  next.onClick.Add([&screen] { screen.ButtonContinious(); });
  screen.btn_continue = &next.gameObject();
  BuildSurvivalRun(panel, screen);

  // The coin balance.
  GameObject& coins = MakeGroup(canvas, "obj_money", kTopRight, {-24, -22}, {220, 64});
  Image& coinsBack = coins.AddComponent<Image>();
  coinsBack.color = Color::FromHex("#06122ac0");
  coinsBack.raycastTarget = false;
  MakeImage(coins, "icon_coin", "icon_coin", kLeft, {8, 0}, {54, 54}).raycastTarget = false;
  Label& balance = MakeLabel(coins, "money", "0", kLeft, {70, 0}, {140, 56}, 44, TextFont::Display);
  balance.alignment = TextAnchor::MiddleLeft;
  balance.color = Color::FromHex("#ffd43b");
  screen.money = &balance;

  BuildRatePanel();
  NewAds::Create();
  // Buttons are given by object name, so renaming btn_home above without changing it here would
  // cut it off from the Escape key.
  EscapeKey::Add(canvas, {"btn_rate_cancel", "btn_home"});
}
