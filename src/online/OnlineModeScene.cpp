// The scene "OnlineMode": the lobby's panels over the menu background, one shown at a time — name
// and mode, stakes, room settings, the waiting room, the tournament bracket — and two notices.
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "online/ConnectionLostNotice.h"
#include "online/OnlineContent.h"
#include "online/OnlineMenuController.h"

namespace {

using namespace ui;

// Shared by the stake, room settings and waiting room panels, which take turns in the same place.
constexpr Vec2 kPanelSize{760, 520};
const Color kInk = Color::FromHex("#23304f");

// Plain text of an amount, used for captions and as the tail of object names, as in btn_stake_
// followed by the number.
std::string Coins(int amount) { return std::to_string(amount); }

// Makes a text field on a plain, nearly opaque white plate. The field sits on the plate's own
// object, so hiding the field's object hides both.
InputField& MakeField(GameObject& parent, const std::string& name, const std::string& placeholder, Vec2 anchor,
                      Vec2 position, Vec2 size, int limit, ContentType type) {
  Image& back = MakeImage(parent, name, "", anchor, position, size);
  // The plate has no picture whose proportions matter, so it may fill the given size.
  back.preserveAspect = false;
  back.color = {1, 1, 1, 0.95f};
  InputField& field = back.gameObject().AddComponent<InputField>();
  field.placeholderText = placeholder;
  field.characterLimit = limit;
  field.contentType = type;
  return field;
}

// A bold line hung from the parent's top edge, so a more negative y is further down. bestFit lets
// longer text shrink into the box.
Label& Line(GameObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize = 30) {
  Label& label = MakeLabel(parent, name, text, kTop, position, size, fontSize, TextFont::Bold);
  label.bestFit = true;
  return label;
}

void BuildModes(GameObject& canvas, OnlineMenuController& lobby) {
  // The field's parent is the canvas and not the mode panel, so the lobby has to hide the two
  // separately when a mode is chosen.
  InputField& name =
      MakeField(canvas, "playerNameInput", "Type your name", kTop, {110, -140}, {440, 64}, 16, ContentType::Standard);
  lobby.playerNameInput = &name;
  // A child of the field, so it disappears together with it.
  Label& caption = MakeLabel(name.gameObject(), "txt_name", "YOUR NAME", kLeft, {-210, 0}, {190, 50}, 34,
                             TextFont::Display);
  caption.color = Color::FromHex("#ffd43b");

  GameObject& modes = MakeSection(canvas, "panelModeButtons", "PLAY ONLINE", kCenter, {0, -105}, {760, 460});
  lobby.panelModeButtons = &modes;
  Button& one = MakeButton(modes, "btn_1v1", "button_green", "1 VS 1", kTop, {-190, -100}, {330, 96}, 42);
  // The handler keeps a reference to the lobby component, which sits on the same canvas as the
  // button and has to live as long as the button can be pressed.
  one.onClick.Add([&lobby] { lobby.On1v1ButtonClick(); });
  Button& two = MakeButton(modes, "btn_2v2", "button_blue", "2 VS 2", kTop, {190, -100}, {330, 96}, 42);
  two.onClick.Add([&lobby] { lobby.On2v2ButtonClick(); });

  Label& cup = Line(modes, "txt_tournament", "TOURNAMENT  -  4 PLAYERS, WINNER TAKES THE PRIZE", {0, -210},
                    {700, 40}, 28);
  cup.color = Color::FromHex("#ffd43b");
  const std::vector<int>& fees = OnlineContent::Current().tournament_fees;
  const float width = 330, gap = 380;
  // Centres the row on the panel: two fees give -380 * 1 / 2 = -190 and then 190, the same columns
  // as the two mode buttons above.
  float x = -gap * float(fees.size() - 1) / 2;
  for (int fee : fees) {
    Button& b = MakeButton(modes, "btn_tournament_" + Coins(fee), "button_orange", "ENTRY " + Coins(fee), kTop,
                           {x, -290}, {width, 96}, 38);
    // The fee is captured by value, since the loop variable is gone by the time the button is
    // pressed.
    b.onClick.Add([&lobby, fee] { lobby.OnTournmentButtonClick(fee); });
    // The coin must not catch the press, or a touch on it would miss the button underneath.
    MakeImage(b.gameObject(), "icon_coin", "icon_coin", kLeft, {18, 0}, {48, 48}).raycastTarget = false;
    x += gap;
  }
  Label& hint = Line(modes, "txt_hint", "Type a name, then choose how to play.", {0, -395}, {700, 40}, 26);
  hint.color = Color::FromHex("#c9d6ff");
}

// Builds one button per configured stake, in rows that are each centred on their own.
void BuildStakes(GameObject& canvas, OnlineMenuController& lobby) {
  GameObject& stakes = MakeSection(canvas, "panelRooms", "CHOOSE YOUR STAKE", kCenter, {0, -40}, kPanelSize);
  lobby.panelRooms = &stakes;
  Label& terms = Line(stakes, "txt_terms", "Both players put in the stake. The winner takes the coins.", {0, -80},
                      {700, 40}, 26);
  terms.color = Color::FromHex("#c9d6ff");
  const std::vector<int>& amounts = OnlineContent::Current().stakes;
  // Up to four stakes stand in pairs with wide buttons; from five on there are three narrower ones
  // to a row.
  const int perRow = amounts.size() > 4 ? 3 : 2;
  for (size_t i = 0; i < amounts.size(); ++i) {
    const int amount = amounts[i];
    const int row = int(i) / perRow, column = int(i) % perRow;
    // How many buttons this row really holds; the last row may be short. With five stakes the
    // second row has min(3, 5 - 3) = 2.
    const int inRow = std::min(perRow, int(amounts.size()) - row * perRow);
    const float step = perRow == 3 ? 240.0f : 340.0f;
    // For that second row x is (0 - 0.5) * 240 = -120 and then 120, so the pair sits in the middle
    // below the three at -240, 0 and 240.
    const float x = (float(column) - float(inRow - 1) / 2) * step;
    Button& b = MakeButton(stakes, "btn_stake_" + Coins(amount), "button_yellow", Coins(amount), kTop,
                           {x, -150 - 120 * float(row)}, {perRow == 3 ? 220.0f : 300.0f, 96}, 42);
    // As with the fees, the amount is copied into the handler.
    b.onClick.Add([&lobby, amount] { lobby.RoomCoinButton(amount); });
    MakeImage(b.gameObject(), "icon_coin", "icon_coin", kLeft, {16, 0}, {52, 52}).raycastTarget = false;
  }
}

// Random opponent, new private room, or joining by ID. The lobby opens this panel after a stake
// has been accepted.
void BuildRoomSettings(GameObject& canvas, OnlineMenuController& lobby) {
  GameObject& settings = MakeSection(canvas, "panelRoomSettings", "FIND A ROOM", kCenter, {0, -40}, kPanelSize);
  lobby.panelRoomSettings = &settings;
  Button& random = MakeButton(settings, "btn_random", "button_green", "RANDOM PLAYER", kTop, {0, -110}, {520, 90}, 38);
  random.onClick.Add([&lobby] { lobby.OnRandomPlayerClick(); });
  Button& create = MakeButton(settings, "btn_private", "button_purple", "CREATE PRIVATE ROOM", kTop, {0, -220},
                              {520, 90}, 34);
  create.onClick.Add([&lobby] { lobby.OnPrivateRoomClick(); });
  Label& or_ = Line(settings, "txt_join", "Or join a friend's private room:", {0, -320}, {600, 40}, 26);
  or_.color = Color::FromHex("#c9d6ff");
  // Limited to 12 letters and digits. The lobby ignores the join button while this field is empty.
  InputField& id = MakeField(settings, "privateRoomInput", "Room ID", kTop, {-110, -400}, {380, 76}, 12,
                             ContentType::Alphanumeric);
  lobby.privateRoomInput = &id;
  Button& join = MakeButton(settings, "btn_join_private", "button_blue", "JOIN", kTop, {200, -400}, {200, 84}, 36);
  join.onClick.Add([&lobby] { lobby.OnJoinPrivateRoomClick(); });
}

// Builds the waiting room's controls; the lobby's OnFrame and OnPlayerJoin decide which of them
// are seen.
void BuildRoomStatus(GameObject& canvas, OnlineMenuController& lobby) {
  GameObject& status = MakeSection(canvas, "panelRoomStatus", "WAITING ROOM", kCenter, {0, -40}, kPanelSize);
  lobby.panelRoomStatus = &status;
  Label& id = Line(status, "roomIDText", "Room ID", {0, -70}, {680, 44}, 32);
  id.color = Color::FromHex("#ffd43b");
  lobby.roomIDText = &id;
  for (int i = 0; i < 4; ++i) {
    // Two columns, filled row by row: i = 2 gives x = -180 and y = -150 - 80 = -230, the left
    // plate of the second row.
    const float x = i % 2 == 0 ? -180.0f : 180.0f, y = -150.0f - 80 * float(i / 2);
    // The line and its plate are one object, shown when its player arrives.
    GameObject& slot = MakeGroup(status, "player" + std::to_string(i + 1) + "Status", kTop, {x, y}, {330, 66});
    Image& back = slot.AddComponent<Image>();
    back.sprite = "panel_small";
    back.preserveAspect = false;
    Label& line = slot.AddComponent<Label>();
    line.fontSize = 30;
    line.font = TextFont::Bold;
    line.bestFit = true;
    // Dark text without outline or shadow, to read well on the plate.
    line.color = kInk;
    line.outlineWidth = 0;
    line.shadowOffset = {};
    // The index here is the player ID that OnPlayerJoin looks up, so the order of the plates must
    // stay the order of the IDs.
    lobby.playerStatus[size_t(i)] = &line;
  }
  Label& wait = Line(status, "waitText", "Waiting for players...", {0, -330}, {680, 44}, 32);
  // Starts empty because OnFrame writes its text; it is seen only while a host waits alone.
  lobby.waitText = &wait;
  Label& countdown = Line(status, "OfflineWaitCountDownText", "", {0, -380}, {680, 40}, 26);
  countdown.color = Color::FromHex("#c9d6ff");
  lobby.OfflineWaitCountDownText = &countdown;
  // Start button and waiting line exist side by side, and OnFrame shows one or the other once the
  // own player is known.
  Button& start = MakeButton(status, "startButton", "button_green", "START", kBottom, {0, 44}, {300, 90}, 44);
  start.onClick.Add([&lobby] { lobby.StartGameButton(); });
  lobby.startButton = &start;
}

void BuildBracket(GameObject& canvas, OnlineMenuController& lobby) {
  GameObject& panel = MakeSection(canvas, "tournmentPanel", "TOURNAMENT", kCenter, {0, -40}, {1100, 560});
  lobby.tournmentPanel = &panel;
  // Makes a plate with a label inside and returns the label, because the lobby changes just the
  // text. The label is 24 narrower and 12 lower than the plate, so a 320 by 60 plate leaves 296 by
  // 48 for a name.
  auto box = [&](const std::string& name, Vec2 position, Vec2 size) -> Label& {
    GameObject& slot = MakeGroup(panel, name + "_box", kTop, position, size);
    Image& back = slot.AddComponent<Image>();
    back.sprite = "panel_small";
    back.preserveAspect = false;
    Label& text = MakeLabel(slot, name, "", kCenter, {}, {size.x - 24, size.y - 12}, 28, TextFont::Bold);
    text.bestFit = true;
    text.color = kInk;
    text.outlineWidth = 0;
    text.shadowOffset = {};
    return text;
  };
  Label& semis = Line(panel, "txt_semis", "SEMI-FINALS", {-360, -60}, {300, 36}, 26);
  semis.color = Color::FromHex("#c9d6ff");
  Label& finalTitle = Line(panel, "txt_final", "FINAL", {0, -60}, {300, 36}, 26);
  finalTitle.color = Color::FromHex("#c9d6ff");
  Label& champion = Line(panel, "txt_champion", "CHAMPION", {360, -60}, {300, 36}, 26);
  champion.color = Color::FromHex("#ffd43b");
  // The larger step between the second and third height, 100 against 70, separates the two
  // semi-finals.
  const float ys[4] = {-110, -180, -280, -350};
  for (int i = 0; i < 4; ++i)
    lobby.stage1PlayerText[size_t(i)] = &box("stage1Player" + std::to_string(i + 1) + "text", {-360, ys[i]}, {320, 60});
  // Halfway between its semi-final's two boxes: (-110 - 180) / 2 = -145, and below it (-280 - 350)
  // / 2 = -315. The winner's box at -230 is halfway between these two.
  lobby.stage2PlayerText[0] = &box("stage2Player1text", {0, -145}, {340, 60});
  lobby.stage2PlayerText[1] = &box("stage2Player2text", {0, -315}, {340, 60});
  Label& winner = box("winnerText", {360, -230}, {320, 90});
  winner.fontSize = 24;  // its waiting text takes two lines inside the plate
  lobby.winnerText = &winner;
  MakeImage(panel, "img_cup", "icon_trophy", kTop, {360, -150}, {70, 70}).raycastTarget = false;

  // The reward takes the ready button's place, beside the way out, which stays after the final.
  Button& ready = MakeButton(panel, "readyButton", "button_green", "READY", kBottom, {-180, 40}, {280, 84}, 40);
  ready.onClick.Add([&lobby] { lobby.OnReadyButtonClick(); });
  lobby.readyButton = &ready;
  Button& back = MakeButton(panel, "backButton", "button_red", "LEAVE", kBottom, {180, 40}, {280, 84}, 40);
  back.onClick.Add([&lobby] { lobby.OnBackButtonPress(); });
  lobby.backButton = &back;
  // Wider than the ready button, so its centre is further left: the centres of reward and leave
  // are 400 apart and their half widths add up to 370, which keeps a gap of 30.
  Button& reward = MakeButton(panel, "rewardButton", "button_yellow", "Claim Reward", kBottom, {-220, 40}, {460, 84}, 34);
  reward.onClick.Add([&lobby] { lobby.TournmentRewardButton(); });
  lobby.rewardButton = &reward;
}

}  // namespace

// Builds the whole scene and fills in the lobby's pointers. The lobby uses them without null
// checks in OnStart and OnFrame, so each has to be set before the lobby starts.
void OnlineMenuController::BuildScene() {
  EnsureKeptObjects();
  GameObject& canvas = MakeCanvas("Canvas");
  OnlineMenuController& lobby = canvas.AddComponent<OnlineMenuController>();
  RoomController::EnsureInScene();
  MakeBackground(canvas, "img_bg", "menu_background");

  // Does the same as the bracket's leave button, but sits on the canvas and so stays reachable
  // from the other panels.
  Button& home = MakeIconButton(canvas, "btn_home", "button_round_blue", "icon_home", kTopLeft, {20, -14}, 76);
  home.onClick.Add([&lobby] { lobby.OnBackButtonPress(); });
  MakeLabel(canvas, "txt_title", "ONLINE", kTop, {0, -18}, {560, 70}, 58, TextFont::Display);
  GameObject& money = MakeGroup(canvas, "money", kTopRight, {-130, -52}, {200, 56});
  Image& coinBack = money.AddComponent<Image>();
  coinBack.sprite = "bar_back";
  coinBack.preserveAspect = false;
  MakeImage(money, "icon_coin", "icon_coin", kLeft, {-6, 0}, {60, 60}).raycastTarget = false;
  Label& coins = MakeLabel(money, "txt_money", "0", kCenter, {20, 0}, {140, 44}, 34, TextFont::Display);
  coins.color = Color::FromHex("#ffd43b");
  // Needed from the start: OnStart already writes the balance here, replacing the 0.
  lobby.txt_money = &coins;

  BuildModes(canvas, lobby);
  BuildStakes(canvas, lobby);
  BuildRoomSettings(canvas, lobby);
  BuildRoomStatus(canvas, lobby);
  BuildBracket(canvas, lobby);
  // Hidden by the lobby's OnStart, unlike the leave notice below.
  lobby.notEnoughCoins = &ConnectionLostNotice::NoticePanel(canvas, "notEnoughCoins", "Not enough coins!", "#c62828");
  lobby.playerLeaveStatus = &ConnectionLostNotice::NoticePanel(canvas, "playerLeaveStatus", RoomController::kPlayerLeftText, "#23304f");
  // Hidden until a leave is heard, which may be before the lobby starts (back from a match).
  lobby.playerLeaveStatus->Hide();
  // The callback lets the lobby stop its own rules first, and its false answer says that the lobby
  // is already leaving.
  ConnectionLostNotice::AddWithPanel(canvas, [&lobby] { return lobby.OnConnectionLost(); });
  // Refers to the home button by its object name, so renaming that button means changing it here
  // too.
  EscapeKey::Add(canvas, {"btn_home"});
}
