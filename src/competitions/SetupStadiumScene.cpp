// The scene "SetupStadium": the head step (roster and the tapped head) and the ball-and-stadium
// step, under a top bar with back, home and the coins.
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/UIBuilder.h"
#include "competitions/SetupStatium.h"
#include "online/ConnectionLostNotice.h"
#include "profile/RosterBuilder.h"

namespace {

using namespace ui;

// Both steps share one block of this size, centred under the top bar, so the screen reads the
// same at 16:9 and 4:3.
constexpr Vec2 kContentSize{1100, 600};
constexpr Color kMarkerColor{1, 0.83f, 0.23f, 0.4f};

// The click handlers keep a reference to setup, which is a component of the same canvas that holds
// these buttons.
void BuildTopBar(GameObject& canvas, SetupStatium& setup) {
  Button& back = MakeIconButton(canvas, "btn_back", "button_round_blue", "icon_back", kTopLeft, {20, -14}, 76);
  back.onClick.Add([&setup] { setup.ButtonBack(); });
  // Kept because some modes hide the back button during the head step; home has no such pointer
  // and stays on show.
  setup.obj_btn_back = &back.gameObject();
  Button& home = MakeIconButton(canvas, "btn_home", "button_round_blue", "icon_home", kTopLeft, {108, -14}, 76);
  home.onClick.Add([&setup] { setup.ButtonHome(); });

  MakeLabel(canvas, "txt_title", "MATCH SETUP", kTop, {0, -18}, {520, 70}, 58, TextFont::Display);

  GameObject& coins = MakeGroup(canvas, "obj_coins", kTopRight, {-20, -20}, {250, 64});
  coins.AddComponent<Image>().color = {0.05f, 0.09f, 0.22f, 0.72f};
  MakeImage(coins, "icon_coin", "icon_coin", kLeft, {6, 0}, {52, 52}).raycastTarget = false;
  // The "0" is only a first text: OnFrame writes the stored coin count here and into the coin
  // panel.
  Label& money = MakeLabel(coins, "txt_money", "0", kLeft, {64, 0}, {120, 56}, 38, TextFont::Display);
  money.alignment = TextAnchor::MiddleLeft;
  money.bestFit = true;
  setup.txt_money = &money;
  Button& add = MakeButton(coins, "btn_add_coins", "button_round_green", "+", kRight, {-4, 0}, {56, 56}, 40);
  add.onClick.Add([&setup] { setup.ButtonAddMoney(); });
}

// Step 1: the roster on the left, the tapped head with its select and next controls on the right.
void BuildHeadStep(GameObject& content, SetupStatium& setup) {
  GameObject& step = MakeGroup(content, "obj_select_player", kCenter, {}, kContentSize);
  setup.obj_select_player = &step;
  BuildRoster(step, kLeft, {}, {640, kContentSize.y}, 5);

  // The roster takes 640 of the 1100 width and this card 440, which leaves a gap of 20 between
  // them.
  GameObject& card = MakeGroup(step, "pn_player", kRight, {}, {440, kContentSize.y});
  card.AddComponent<Image>().sprite = "panel";
  Label& name = MakeLabel(card, "txt_name_player", "Select Player", kTop, {0, -18}, {380, 70}, 44, TextFont::Display);
  name.bestFit = true;
  setup.txt_name_player = &name;

  // Visible from the start, as SetupWaiting animates the text only while this label is active.
  Label& waiting =
      MakeLabel(card, "txt_waiting", "Select below...", kCenter, {0, 10}, {380, 60}, 40, TextFont::Display);
  waiting.color = Color::FromHex("#23304f");
  waiting.outlineWidth = 0;
  waiting.shadowOffset = {};
  setup.txt_waiting = &waiting;

  // The head is built after the body so that it is drawn over the neck: around the group's centre
  // the body reaches from -144 up to 16 and the head from -61 to 149, an overlap of 77. The group
  // stays hidden while there is no head to show.
  GameObject& player = MakeGroup(card, "obj_player", kCenter, {0, 6}, {400, 360});
  setup.obj_player = &player;
  setup.img_body = &MakeImage(player, "img_body", "", kCenter, {0, -64}, {128, 160});
  setup.img_head = &MakeImage(player, "img_head", "", kCenter, {0, 44}, {210, 210});
  setup.img_star = &MakeImage(player, "img_star", "", kBottom, {0, 4}, {220, 44});
  for (Image* img : {setup.img_body, setup.img_head, setup.img_star}) img->raycastTarget = false;
  player.Hide();

  // The two art names must differ: SetupStatium compares the button's current picture with
  // spr_cancel to tell whether the next tap confirms or cancels.
  setup.spr_select = {"btnSelect", "button_green"};
  setup.spr_cancel = {"btnCancel", "button_red"};
  Button& select = MakeButton(card, "btn_select", setup.spr_select.art, "SELECT", kBottom, {-100, 34}, {184, 72});
  select.onClick.Add([&setup] { setup.ButtonSelectPlayer(); });
  setup.btn_select = &select;
  select.gameObject().Hide();

  // SELECT and NEXT are 184 wide and centred at -100 and 100, so their inner edges lie at -8 and
  // 8. NEXT appears only once a head is confirmed.
  Button& next = MakeButton(card, "btn_next", "button_orange", "NEXT", kBottom, {100, 34}, {184, 72});
  next.onClick.Add([&setup] { setup.ButtonNextSelectPlayer(); });
  // obj_start is this NEXT button of step 1, not the PLAY button of step 2, which no field keeps.
  setup.obj_start = &next.gameObject();
  next.gameObject().Hide();
}

// One choice of a row: its picture, an optional caption and its select control.
struct Choice {
  GameObject& obj;
  Button& select;
};

// Builds the frame of one entry and returns references to objects that belong to the row. The
// caller adds the picture and the click handler. The select control is 16 narrower than the entry,
// 8 on each side, so a ball entry of 124 gets a control of 108.
Choice BuildChoice(GameObject& row, const std::string& name, Vec2 position, Vec2 size) {
  GameObject& obj = MakeGroup(row, name, kTopLeft, position, size);
  Button& select = MakeButton(obj, "btn_" + name, "button_blue", "SELECT", kBottom, {0, 4}, {size.x - 16, 46}, 26);
  return {obj, select};
}

// The marker of the chosen entry: a glow behind it, a tick and "IN USE" where its select control was.
GameObject& BuildMarker(GameObject& row, const std::string& name, Vec2 size) {
  // Uses the same anchor and size as the entries, because MarkChoice later copies only anchors and
  // position onto the marker. An entry size changed in one place only would leave the marker too
  // large or too small.
  GameObject& marker = MakeGroup(row, name, kTopLeft, {}, size);
  marker.AddComponent<Image>().color = kMarkerColor;
  MakeImage(marker, "icon_check", "icon_check", kTopRight, {-4, -4}, {40, 40}).raycastTarget = false;
  Label& inUse = MakeLabel(marker, "txt_in_use", "IN USE", kBottom, {0, 4}, {size.x - 16, 46}, 30, TextFont::Display);
  inUse.color = Color::FromHex("#ffd43b");
  return marker;
}

// Step 2: a row of balls, a row of stadiums and the start control.
void BuildBallStep(GameObject& content, SetupStatium& setup, const SelectTeam& cat) {
  GameObject& step = MakeGroup(content, "obj_select_ball", kCenter, {}, kContentSize);
  setup.obj_select_ball = &step;

  const Vec2 ballSize{124, 168};
  GameObject& balls = MakeSection(step, "pn_balls", "BALL", kTop, {}, {kContentSize.x, 230});
  // Built before the entries, so it is drawn behind their pictures.
  setup.usedBall = &BuildMarker(balls, "usedBall", ballSize);
  // Spreads the balls evenly, with the same gap between them and at both ends. Five balls give
  // (1100 - 620) / 6 = 80, so they start at x 80, 284, 488 and so on. The gap stays positive up to
  // 8 balls, where it is 12; a ninth would need 1116 of the 1100.
  const float ballGap = (kContentSize.x - float(cat.sp_ball.size()) * ballSize.x) / float(cat.sp_ball.size() + 1);
  for (size_t i = 0; i < cat.sp_ball.size(); ++i) {
    // Copied by value into the handler below, since the loop counter is gone by the time of a tap.
    const int index = int(i);
    const Vec2 position{ballGap + float(i) * (ballSize.x + ballGap), -54};
    Choice c = BuildChoice(balls, "ball" + std::to_string(i), position, ballSize);
    MakeImage(c.obj, "img_ball", cat.sp_ball[i].art, kTop, {0, -6}, {100, 100}).raycastTarget = false;
    c.select.onClick.Add([&setup, index] { setup.SelectBall(index); });
    // Both lists are filled in catalogue order, so a position in them equals the index stored
    // under id_ball. MarkChoice relies on this, and the stadium lists below follow the same rule.
    setup.listBalls.push_back(&c.obj);
    setup.listBtnSelectBall.push_back(&c.select);
  }

  const Vec2 stadiumSize{170, 176};
  // Starts 16 below the ball section (230 + 16 = 246) and ends at 484. The PLAY button takes the
  // lowest 92 of the 600, which leaves 24 between the two.
  GameObject& stadiums = MakeSection(step, "pn_stadiums", "STADIUM", kTop, {0, -246}, {kContentSize.x, 238});
  setup.usedStadium = &BuildMarker(stadiums, "usedStadium", stadiumSize);
  const size_t count = cat.sp_Stadiums.size();
  // The same spacing as for the balls: four stadiums give (1100 - 680) / 5 = 84. The row holds up
  // to 6 before the gap turns negative.
  const float stadiumGap = (kContentSize.x - float(count) * stadiumSize.x) / float(count + 1);
  for (size_t i = 0; i < count; ++i) {
    const int index = int(i);
    Choice c = BuildChoice(stadiums, "stadium" + std::to_string(i),
                           {stadiumGap + float(i) * (stadiumSize.x + stadiumGap), -54}, stadiumSize);
    // Indexed by the stadium count, so the catalogue needs a preview for each stadium.
    Image& preview = MakeImage(c.obj, "img_stadium", cat.stadiumPreviews[i], kTop, {0, -6}, {158, 89});
    preview.raycastTarget = false;
    Label& name =
        MakeLabel(c.obj, "txt_stadium", cat.sp_Stadiums[i].name, kTop, {0, -96}, {160, 26}, 20, TextFont::Bold);
    name.bestFit = true;
    c.select.onClick.Add([&setup, index] { setup.ButtonSelectStadium(index); });
    setup.listStadiums.push_back(&c.obj);
    setup.listBtnSelectStadium.push_back(&c.select);
  }

  Button& start = MakeButton(step, "btn_start", "button_green", "PLAY", kBottom, {0, 8}, {280, 84}, 44);
  start.onClick.Add([&setup] { setup.ButtonStart(); });
  // Hidden until a head is confirmed with NEXT; the modes that arrive with a fixed head open it in
  // OnStart.
  step.Hide();
}

// Online play: the room's players, shown to the guests while the host chooses ball and stadium.
void BuildRoomInfo(GameObject& content, SetupStatium& setup) {
  GameObject& room = MakeSection(content, "obj_roomInfo", "ROOM", kCenter, {}, {600, 240});
  MakeLabel(room, "txt_room_waiting", "Waiting for the host...", kCenter, {0, -20}, {540, 60}, 36, TextFont::Display);
  setup.obj_roomInfo = &room;
  room.Hide();
}

}  // namespace

void SetupStatium::BuildScene() {
  const SelectTeam& cat = EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  SetupStatium& setup = canvas.AddComponent<SetupStatium>();
  MakeBackground(canvas, "img_bg", "menu_background");

  GameObject& content = MakeGroup(canvas, "content", kCenter, {0, -50}, kContentSize);
  BuildHeadStep(content, setup);
  BuildBallStep(content, setup, cat);
  BuildRoomInfo(content, setup);

  CoinPanel shop = MakeCoinPanel(canvas);
  shop.btn_close_shop.onClick.Add([&setup] { setup.ButtonExitShop(); });
  setup.panelShop = &shop.panel;
  setup.txt_money_shop = &shop.txt_money_shop;
  // Over the coin panel, so back and home can close it.
  BuildTopBar(canvas, setup);
  EscapeKey::Add(canvas, {"btn_close_shop", "btn_back", "btn_home"});
  // Online, a lost connection to the room ends the set-up: over everything, a notice and the menu.
  if (Menu::mode == Menu::MODE::ONLINE_MODE) {
    // A player who leaves the filled room: the lobby's notice, on the same panel.
    setup.playerLeaveStatus =
        &ConnectionLostNotice::NoticePanel(canvas, "playerLeaveStatus", RoomController::kPlayerLeftText, "#23304f");
    setup.playerLeaveStatus->Hide();  // until a leave is heard, which may be before the screen starts
    ConnectionLostNotice::AddWithPanel(canvas, [&setup] { return !setup.leaving(); });
  }
}
