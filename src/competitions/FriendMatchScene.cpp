// The scene "FriendMatch": the player's side on the left, the computer's on the right, the roster
// between them with the difficulty and the start control below it.
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "competitions/FriendMatchController.h"
#include "profile/RosterBuilder.h"

namespace {

using namespace ui;

constexpr Vec2 kContentSize{1100, 600};
constexpr Vec2 kSideSize{300, kContentSize.y};
constexpr float kRosterWidth = 470;
constexpr const char* kDifficulties[] = {"NORMAL", "HARD"};

// The pictures and controls of one side, wired by the caller into its own fields.
struct Side {
  GameObject& display;
  Image &head, &body, &shoe, &star;
  Label &name, &waiting;
  Button& select;
};

// Object names follow the fields: suffix "player" or "ai"; the display and select control carry
// their own names ("obj_com", "btn_select_com" on the computer's side).
Side BuildSide(GameObject& content, const std::string& suffix, const std::string& displayName,
               const std::string& selectName, Vec2 anchor, const std::string& title, const std::string& shoe,
               const Sprite& selectPicture) {
  GameObject& panel = MakeGroup(content, "pn_" + suffix, anchor, {}, kSideSize);
  panel.AddComponent<Image>().sprite = "panel";
  Label& name = MakeLabel(panel, "txt_name_" + suffix, title, kTop, {0, -16}, {kSideSize.x - 40, 60}, 38,
                          TextFont::Display);
  name.bestFit = true;
  Label& waiting = MakeLabel(panel, "txt_waiting_" + suffix, "Select below...", kCenter, {0, 10},
                             {kSideSize.x - 30, 50}, 32, TextFont::Display);
  waiting.color = Color::FromHex("#23304f");
  waiting.outlineWidth = 0;
  waiting.shadowOffset = {};

  // Between the header band and the select control: the star grade, then the figure.
  GameObject& display = MakeGroup(panel, displayName, kCenter, {0, -4}, {260, 380});
  Image& body = MakeImage(display, "img_body", "", kCenter, {0, -70}, {110, 138});
  Image& shoe_ = MakeImage(display, "img_shoe", shoe, kCenter, {14, -144}, {66, 37});
  Image& head = MakeImage(display, "img_head", "", kCenter, {0, 30}, {190, 190});
  Image& star = MakeImage(display, "img_star", "", kTop, {0, -8}, {200, 40});
  for (Image* img : {&body, &shoe_, &head, &star}) img->raycastTarget = false;
  display.Hide();

  Button& select = MakeButton(panel, selectName, selectPicture.art, "SELECT", kBottom, {0, 30}, {200, 70});
  return {display, head, body, shoe_, star, name, waiting, select};
}

// Under the roster: the difficulty chooser, the status line and the start control.
void BuildStartRow(GameObject& content, FriendMatchController& fm) {
  GameObject& row = MakeGroup(content, "pn_start", kBottom, {}, {kRosterWidth, 118});
  Label& ready = MakeLabel(row, "txt_ready", "Select Difficulty", kTop, {0, 0}, {kRosterWidth, 40}, 30, TextFont::Bold);
  fm.txt_ready = &ready;

  Button& mode = MakeButton(row, "btn_mode", "button_purple", "NORMAL", kBottomLeft, {10, 4}, {210, 70}, 32);
  mode.onClick.Add([&fm] { fm.ButtonModeFriendMatch(); });
  fm.txt_mode = mode.gameObject().Find("Text")->GetComponent<Label>();

  Button& start = MakeButton(row, "btn_start", "button_green", "PLAY", kBottomRight, {-10, 4}, {210, 70}, 40);
  start.onClick.Add([&fm] { fm.ButtonStart(); });
  fm.btn_start = &start;
}

// The difficulty choices open above the start row (clear of its status line), over the roster.
void BuildModeChoices(GameObject& content, FriendMatchController& fm) {
  GameObject& choices = MakeSection(content, "obj_mode", "DIFFICULTY", kBottom, {-120, 124}, {240, 200});
  choices.GetComponent<Image>()->color.a = 0.96f;  // a pop-up: the roster should not show through
  float y = -58;
  for (const char* difficulty : kDifficulties) {
    const std::string name = difficulty;
    Button& choice = MakeButton(choices, "btn_mode_" + name, name == "HARD" ? "button_red" : "button_blue", name, kTop,
                                {0, y}, {200, 62}, 30);
    choice.onClick.Add([&fm, name] { fm.EventMode(name); });
    y -= 70;
  }
  fm.obj_mode = &choices;
  choices.Hide();
}

// Top right: one person against the computer, or two people on this device.
void BuildPlayersChoice(GameObject& canvas, FriendMatchController& fm) {
  GameObject& choice = MakeGroup(canvas, "obj_players", kTopRight, {-20, -16}, {372, 70});
  Button& one = MakeButton(choice, "btn_one_player", "button_green", "1 PLAYER", kLeft, {0, 0}, {180, 70}, 30);
  Button& two = MakeButton(choice, "btn_two_players", "button_blue", "2 PLAYERS", kRight, {0, 0}, {180, 70}, 30);
  one.onClick.Add([&fm] { fm.ButtonPlayers(false); });
  two.onClick.Add([&fm] { fm.ButtonPlayers(true); });
  fm.btn_one_player = &one;
  fm.btn_two_players = &two;
}

}  // namespace

void FriendMatchController::BuildScene() {
  EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  FriendMatchController& fm = canvas.AddComponent<FriendMatchController>();
  MakeBackground(canvas, "img_bg", "menu_background");

  Button& home = MakeIconButton(canvas, "btn_home", "button_round_blue", "icon_home", kTopLeft, {20, -14}, 76);
  home.onClick.Add([&fm] { fm.ButtonHome(); });
  MakeLabel(canvas, "txt_title", "FRIEND MATCH", kTop, {0, -18}, {560, 70}, 58, TextFont::Display);

  GameObject& content = MakeGroup(canvas, "content", kCenter, {0, -50}, kContentSize);
  fm.spr_select = {"btnSelect", "button_green"};
  fm.spr_cancel = {"btnCancel", "button_red"};

  Side player =
      BuildSide(content, "player", "obj_player", "btn_select_player", kLeft, "Select Player", "shoe_0", fm.spr_select);
  fm.obj_player = &player.display;
  fm.img_head_player = &player.head;
  fm.img_body_player = &player.body;
  fm.img_shoe_player = &player.shoe;
  fm.img_star_player = &player.star;
  fm.txt_name_player = &player.name;
  fm.txt_waiting_player = &player.waiting;
  fm.btn_select_player = &player.select;
  player.select.onClick.Add([&fm] { fm.ButtonSelectPlayer(); });

  Side com = BuildSide(content, "ai", "obj_com", "btn_select_com", kRight, "Select Computer", "shoe_3", fm.spr_select);
  for (Image* img : {&com.head, &com.body, &com.shoe}) img->transform().localScale = {-1, 1, 1};  // facing the player
  com.name.gameObject().Hide();
  fm.obj_com = &com.display;
  fm.img_head_ai = &com.head;
  fm.img_body_ai = &com.body;
  fm.img_shoe_ai = &com.shoe;
  fm.img_star_ai = &com.star;
  fm.txt_name_ai = &com.name;
  fm.txt_waiting_ai = &com.waiting;
  fm.btn_select_com = &com.select;
  com.select.onClick.Add([&fm] { fm.ButtonSelectCom(); });

  BuildRoster(content, kTop, {}, {kRosterWidth, kContentSize.y - 128}, 4);
  BuildStartRow(content, fm);
  BuildModeChoices(content, fm);
  BuildPlayersChoice(canvas, fm);
  EscapeKey::Add(canvas, {"btn_home"}).popups = {"obj_mode"};
}
