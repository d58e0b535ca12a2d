// The scene "WorldCup": the team choice beside the roster, the eight groups, the last sixteen,
// the quarter-finals with the semi-finalists, the final, and the elimination, champion and reset
// panels over the same top bar.
#include <functional>
#include <string>

#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "competitions/SetupMatchWC.h"
#include "competitions/WCController.h"
#include "platform/Tween.h"
#include "profile/RosterBuilder.h"

namespace {

using namespace ui;

// Shared by the content group and the panels that fill it, which all lie on top of each other; the
// positions below are worked out for this size.
constexpr Vec2 kContentSize{1220, 600};
// Each text is the button's caption, part of its object name and the value handed to
// SelectDiffcult, so changing one changes all three.
constexpr const char* kDifficulties[] = {"NORMAL", "HARD"};
constexpr Color kRowColor{0.05f, 0.09f, 0.22f, 0.72f};
constexpr Color kGold{1, 0.83f, 0.23f, 1};

// A full-content panel, hidden until the screen decides what to show.
GameObject& MakePanel(GameObject& content, const std::string& name) {
  GameObject& panel = MakeGroup(content, name, kCenter, {}, kContentSize);
  panel.Hide();
  return panel;
}

// Best fit without wrapping keeps a long team name on one line inside its cell.
Label& MakeCell(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
                Vec2 size, float fontSize, TextAnchor alignment) {
  Label& label = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Bold);
  label.alignment = alignment;
  label.bestFit = true;
  label.wrap = false;
  return label;
}

// One match of the bracket: both sides, each with its goals at the right.
void MakeMatch(GameObject& parent, const std::string& name, Vec2 pos, float width,
               WCController::Labels<2>& names, WCController::Labels<2>& goals) {
  // The name is 80 narrower than the box: at width 320 that is 240 for the name, 50 for the goals
  // and a margin of 14 on each side, 318 in all.
  GameObject& box = MakeGroup(parent, name, kCenter, pos, {width, 92});
  box.AddComponent<Image>().color = kRowColor;
  for (size_t r = 0; r < 2; ++r) {
    // Row 0 is the upper one and holds the first-listed side, matching side 0 of a bracket.
    const float y = r == 0 ? 22 : -22;
    names[r] = &MakeCell(box, "txt_name" + std::to_string(r), "-", kLeft, {14, y}, {width - 80, 40}, 28,
                         TextAnchor::MiddleLeft);
    goals[r] = &MakeCell(box, "txt_goals" + std::to_string(r), "", kRight, {-14, y}, {50, 40}, 30,
                         TextAnchor::MiddleRight);
  }
}

// The team that went on from a match: its name and goals on one line.
void MakeWinner(GameObject& parent, const std::string& name, Vec2 pos, Label*& team, Label*& goals) {
  // The two cells and their margins fill the row exactly: 10 + 170 + 40 + 10 = 230. The labels
  // come back through the reference parameters, so the controller's own pointers are set.
  GameObject& row = MakeGroup(parent, name, kCenter, pos, {230, 44});
  row.AddComponent<Image>().color = kGold.WithAlpha(0.25f);
  team = &MakeCell(row, "txt_name", "-", kLeft, {10, 0}, {170, 40}, 26, TextAnchor::MiddleLeft);
  goals = &MakeCell(row, "txt_goals", "", kRight, {-10, 0}, {40, 40}, 26, TextAnchor::MiddleRight);
}

// Back and next along the bottom of a panel.
void MakeNavigation(GameObject& panel, const std::string& suffix, const std::string& nextText,
                    std::function<void()> back, std::function<void()> next) {
  // An empty function means no back button; the group panel passes nullptr for this. The suffix
  // becomes part of the object name, and BuildScene lists the back buttons by those names for the
  // escape key.
  if (back) {
    Button& b = MakeButton(panel, "btn_back_" + suffix, "button_blue", "BACK", kBottomLeft, {20, 8}, {220, 72}, 36);
    b.onClick.Add(back);
  }
  Button& n = MakeButton(panel, "btn_next_" + suffix, "button_green", nextText, kBottomRight, {-20, 8}, {260, 72}, 36);
  n.onClick.Add(next);
}

// Sits on the canvas and not in a panel, so it stays in view whichever panel is shown. The click
// handlers here and below hold a reference to the controller, which lives on the same canvas as
// the buttons and so has to stay there as long as they do.
void BuildTopBar(GameObject& canvas, WCController& wc) {
  Button& back = MakeIconButton(canvas, "btn_back", "button_round_blue", "icon_back", kTopLeft, {20, -14}, 76);
  back.onClick.Add([&wc] { wc.ButtonBack(); });
  MakeLabel(canvas, "txt_title", "WORLD CUP", kTop, {0, -18}, {520, 70}, 58, TextFont::Display);

  GameObject& coins = MakeGroup(canvas, "obj_coins", kTopRight, {-20, -20}, {200, 64});
  coins.AddComponent<Image>().color = kRowColor;
  MakeImage(coins, "icon_coin", "icon_coin", kLeft, {6, 0}, {52, 52}).raycastTarget = false;
  Label& money = MakeLabel(coins, "textMoney", "0", kLeft, {64, 0}, {120, 56}, 38, TextFont::Display);
  money.alignment = TextAnchor::MiddleLeft;
  money.bestFit = true;
  wc.textMoney = &money;

  Button& reset = MakeButton(canvas, "reset", "button_red", "RESET", kTopRight, {-236, -22}, {160, 60}, 30);
  reset.onClick.Add([&wc] { wc.ButtonReset(); });
  // Kept so that the controller can reach the button itself, not only receive its clicks.
  wc.reset = &reset;
}

// The roster on the left; the tapped head, its select and start controls and the difficulty on
// the right.
void BuildTeamChoice(GameObject& content, WCController& wc) {
  // Made with MakeGroup, not MakePanel, so unlike the other panels this one starts visible.
  GameObject& panel = MakeGroup(content, "pn_selecteam", kCenter, {}, kContentSize);
  wc.pn_selecteam = &panel;
  // The roster's 760 and the card's 430 leave a gap of 30 in the content's 1220.
  BuildRoster(panel, kLeft, {}, {760, kContentSize.y}, 6);

  GameObject& card = MakeGroup(panel, "pn_player", kRight, {}, {430, kContentSize.y});
  card.AddComponent<Image>().sprite = "panel";
  Label& name = MakeLabel(card, "txt_name_player", "Select Player", kTop, {0, -16}, {390, 60}, 38, TextFont::Display);
  name.bestFit = true;
  wc.txt_name_player = &name;
  // Shares the middle of the card with the head display, which starts hidden, so this hint is what
  // shows at first.
  Label& below = MakeLabel(card, "txt_select_below", "Select below...", kCenter, {0, 30}, {390, 50}, 32,
                           TextFont::Display);
  below.color = Color::FromHex("#23304f");
  below.outlineWidth = 0;
  below.shadowOffset = {};
  wc.txt_select_below = &below;

  GameObject& display = MakeGroup(card, "obj_player", kCenter, {0, 36}, {260, 330});
  wc.img_body = &MakeImage(display, "img_body", "", kCenter, {0, -80}, {110, 138});
  wc.img_player = &MakeImage(display, "img_player", "", kCenter, {0, 20}, {190, 190});
  wc.img_star = &MakeImage(display, "img_star", "", kTop, {0, 0}, {200, 40});
  // The pictures only display the head, so they must not catch taps.
  for (Image* img : {wc.img_body, wc.img_player, wc.img_star}) img->raycastTarget = false;
  display.Hide();

  // Set before the select button is made, since the button takes its first art from spr_select.
  wc.spr_select = {"btnSelect", "button_green"};
  wc.spr_cancel = {"btnCancel", "button_red"};
  Button& select = MakeButton(card, "btn_select", wc.spr_select.art, "SELECT", kBottom, {-100, 104}, {190, 70});
  select.onClick.Add([&wc] { wc.ButtonCantSelectPlayer(); });
  // Select and start both begin hidden, like the head display: there is no head to act on yet.
  select.gameObject().Hide();
  wc.btn_select = &select;
  Button& start = MakeButton(card, "btn_start", "button_orange", "START", kBottom, {100, 104}, {190, 70});
  start.onClick.Add([&wc] { wc.ButtonNextSelectTeam(); });
  start.gameObject().Hide();
  wc.btn_start = &start;

  Button& mode = MakeButton(card, "btn_mode", "button_purple", "NORMAL", kBottom, {0, 20}, {260, 70}, 32);
  mode.onClick.Add([&wc] { wc.ButtonMode(); });
  // The mode button's own caption serves as the difficulty text. The lookup relies on MakeButton
  // naming its caption child "Text"; the result is used without a null check.
  wc.txt_difficul = mode.gameObject().Find("Text")->GetComponent<Label>();

  GameObject& choices = MakeSection(card, "obj_diff", "DIFFICULTY", kBottom, {0, 100}, {260, 200});
  choices.GetComponent<Image>()->color.a = 0.96f;  // a pop-up over the head display
  // The choices start 58 and 128 below the top, and the second ends at 190 of the section's 200. A
  // third would need a taller section.
  float y = -58;
  for (const char* difficulty : kDifficulties) {
    // A string of its own, captured by value, because the handler runs long after this loop has
    // ended.
    const std::string value = difficulty;
    Button& choice = MakeButton(choices, "btn_mode_" + value, value == "HARD" ? "button_red" : "button_blue", value,
                                kTop, {0, y}, {220, 62}, 30);
    choice.onClick.Add([&wc, value] { wc.SelectDiffcult(value); });
    y -= 70;
  }
  // Hidden last, once its buttons are in place; the mode button's handler belongs to the
  // controller, which gets the pop-up through obj_diff.
  choices.Hide();
  wc.obj_diff = &choices;
}

// Groups A to H in two rows of four, each row of a group a team and its points.
void BuildGroups(GameObject& content, WCController& wc) {
  GameObject& panel = MakePanel(content, "panelStage");
  wc.panelStage = &panel;
  // Boxes 292 wide stand 302 apart, so 10 is left between them, and the outer edges at 599 either
  // side of the middle stay within the content's 610. The rows are 248 apart for a height of 236.
  constexpr Vec2 kBox{292, 236};
  for (size_t g = 0; g < 8; ++g) {
    const std::string letter(1, char('A' + g));
    const Vec2 pos{-453 + float(g % 4) * 302, g < 4 ? 160.0f : -88.0f};
    GameObject& box = MakeSection(panel, "group_" + letter, "GROUP " + letter, kCenter, pos, kBox);
    for (size_t r = 0; r < 4; ++r) {
      // Rows step down by 44. The last, r = 3, is centred at 54 - 132 - 20 = -98, so its cell of
      // height 40 ends at -118, right on the box's lower edge.
      const float ry = 54 - float(r) * 44;
      // These label arrays run [group][row], while WorldCupRules::GroupTable runs [row][group];
      // copying between them has to swap the indices.
      wc.Name_Group[g][r] = &MakeCell(box, "Name_" + letter + std::to_string(r), "-", kCenter, {-30, ry - 20},
                                      {210, 40}, 26, TextAnchor::MiddleLeft);
      wc.Score_Group[g][r] = &MakeCell(box, "Score_" + letter + std::to_string(r), "0", kCenter, {112, ry - 20},
                                       {50, 40}, 28, TextAnchor::MiddleRight);
    }
  }
  // The first panel after the team choice has no back button of its own, only the one in the top
  // bar.
  MakeNavigation(panel, "stage", "NEXT", nullptr, [&wc] { wc.ButtonNextStage(); });
}

// The last sixteen: matches 0 to 3 on the left and 4 to 7 on the right, the teams that went on
// towards the middle.
void BuildLastSixteen(GameObject& content, WCController& wc) {
  GameObject& panel = MakePanel(content, "panelPlayOff");
  wc.panelPlayOff = &panel;
  MakeLabel(panel, "txt_round", "LAST 16", kTop, {0, 0}, {400, 50}, 42, TextFont::Display).color = kGold;
  // Matches 0 to 3 come from groups A to D and 4 to 7 from E to H, in the order LastSixteen lists
  // them, so each half of the draw keeps to one side.
  for (size_t m = 0; m < 8; ++m) {
    const bool left = m < 4;
    // Centres at 190, 84, -22 and -128; boxes 92 high leave 14 between matches.
    const float y = 190 - float(m % 4) * 106;
    MakeMatch(panel, "Name_" + std::to_string(m), {left ? -440.0f : 440.0f, y}, 320, wc.Name_[m], wc.Goals_[m]);
    // At the height of its match. The winner's row reaches from 35 to 265 off the middle and the
    // match box starts at 280, so the two do not touch.
    MakeWinner(panel, "Win_" + std::to_string(m), {left ? -150.0f : 150.0f, y}, wc.NameWinPlayOff[m],
               wc.GoalsWinPlayOff[m]);
  }
  MakeNavigation(panel, "playoff", "NEXT", [&wc] { wc.ButtonBackPlayOff(); }, [&wc] { wc.ButtonNextPlayOff(); });
}

// The quarter-finals on both wings with their scores below, the semi-finalists in the middle.
void BuildQuarterFinals(GameObject& content, WCController& wc) {
  GameObject& panel = MakePanel(content, "panelQuarterFinal");
  wc.panelQuarterFinal = &panel;
  MakeLabel(panel, "txt_round", "QUARTER-FINALS", kTop, {0, 0}, {520, 50}, 42, TextFont::Display).color = kGold;
  for (size_t q = 0; q < 4; ++q) {
    // NextRound builds quarter-finals 0 and 1 from last-sixteen matches 0 to 3, so a team stays on
    // the side of the screen it played on before.
    const bool left = q < 2;
    const float y = q % 2 == 0 ? 150.0f : -70.0f;
    const Vec2 pos{left ? -400.0f : 400.0f, y};
    MakeMatch(panel, "Name_TK_" + std::to_string(q), pos, 340, wc.Name_TK_[q], wc.Goals_TK_[q]);
    // The match box ends 46 below its centre and this line starts 52 below it, which leaves 6
    // between them. These goals are labels separate from those in the box and need their own text.
    GameObject& score = MakeGroup(panel, "Goals_FirtOff_" + std::to_string(q), kCenter, {pos.x, y - 72}, {200, 40});
    for (size_t r = 0; r < 2; ++r)
      wc.Goals_FirtOff_[q][r] = &MakeCell(score, "txt_goals" + std::to_string(r), "", kCenter,
                                          {r == 0 ? -40.0f : 40.0f, 0}, {60, 40}, 30, TextAnchor::MiddleCenter);
    MakeLabel(score, "txt_dash", "-", kCenter, {}, {30, 40}, 30, TextFont::Bold);
  }
  MakeLabel(panel, "txt_semis", "SEMI-FINALS", kCenter, {0, 200}, {300, 44}, 32, TextFont::Display);
  for (size_t k = 0; k < 4; ++k) {
    // The extra 40 from k = 2 on splits the list into pairs, at 140 and 84, then -12 and -68.
    // Winners 0 and 1 meet in one semi-final, 2 and 3 in the other.
    const Vec2 pos{0, 140 - float(k) * 56 - (k >= 2 ? 40.0f : 0.0f)};
    MakeWinner(panel, "Name_Win_TK_" + std::to_string(k), pos, wc.Name_Win_TK[k], wc.Goals_Win_TK[k]);
  }
  MakeNavigation(panel, "quarterfinal", "NEXT", [&wc] { wc.ButtonBackQuarterFinal(); },
                 [&wc] { wc.ButtonNextQuarterFinal(); });
}

void BuildFinal(GameObject& content, WCController& wc) {
  GameObject& panel = MakePanel(content, "panelCup");
  wc.panelCup = &panel;
  MakeLabel(panel, "txt_round", "THE FINAL", kTop, {0, 0}, {520, 60}, 52, TextFont::Display).color = kGold;
  // Made before the cup so that the rays lie behind it.
  MakeImage(panel, "img_rays", "light_rays", kCenter, {0, 40}, {420, 420}).color = kGold.WithAlpha(0.5f);
  MakeImage(panel, "img_cup", "icon_trophy", kCenter, {0, 40}, {220, 220});
  // One pass per finalist; the flag picks the object names, the side of the cup and which of the
  // controller's two label pointers is set.
  for (const bool left : {true, false}) {
    GameObject& side = MakeGroup(panel, left ? "obj_left" : "obj_right", kCenter, {left ? -390.0f : 390.0f, 40},
                                 {360, 90});
    side.AddComponent<Image>().color = kRowColor;
    Label& name = MakeCell(side, left ? "nameLeft" : "nameRight", "-", kCenter, {}, {330, 70}, 40,
                           TextAnchor::MiddleCenter);
    (left ? wc.nameLeft : wc.nameRight) = &name;
  }
  MakeLabel(panel, "txt_vs", "VS", kCenter, {0, -120}, {200, 70}, 60, TextFont::Display);
  // The only next button with a caption of its own, as it leads to a match and not to another
  // panel.
  MakeNavigation(panel, "cup", "PLAY FINAL", [&wc] { wc.ButtonBackCup(); }, [&wc] { wc.ButtonNextCup(); });
}

// A message panel in the middle of the content, hidden; `rays` shine behind its picture.
GameObject& MakeNotice(GameObject& content, const std::string& name, const std::string& title, const std::string& text,
                       const std::string& icon, bool rays) {
  // The panel gets no buttons, so the ways on from it are those in the top bar, reset among them,
  // as both texts tell the player.
  GameObject& panel = MakeSection(content, name, title, kCenter, {0, 20}, {640, 420});
  if (rays) MakeImage(panel, "img_rays", "light_rays", kCenter, {0, 40}, {320, 320}).color = kGold.WithAlpha(0.45f);
  MakeImage(panel, "img_icon", icon, kCenter, {0, 40}, {170, 170}).raycastTarget = false;
  MakeLabel(panel, "txt_text", text, kBottom, {0, 40}, {580, 90}, 30, TextFont::Bold);
  panel.Hide();
  return panel;
}

// Confetti in gold and the team colours bursting from the top of the screen, over everything.
GameObject& BuildChampionEffect() {
  // On a canvas of its own, so it can be destroyed as a whole without touching the screen beneath.
  GameObject& canvas = MakeCanvas("effectChampion", 10);
  const Color colours[] = {kGold, Color::FromHex("#ff6b6b"), Color::FromHex("#4dabf7"), Color::FromHex("#69db7c")};
  for (int i = 0; i < 48; ++i) {
    Image& piece = MakeImage(canvas, "confetti", "confetti", kTop, {0, -60}, {26, 26});
    piece.color = colours[i % 4];
    // Without this the falling pieces would take taps meant for the screen below.
    piece.raycastTarget = false;
    // A fixed scatter instead of random numbers: x falls between -600 and 599, y between -200 and
    // -619. Piece 0 flies to (-600, -200), piece 1 to (-503, -253), and as 97 shares no factor
    // with 1200 no two pieces get the same x.
    const float x = float((i * 97) % 1200) - 600, y = -200 - float((i * 53) % 420);
    // The flight ends at 1.6 seconds, before the fade begins at 1.8.
    MoveTo(piece.gameObject(), {x, y, 0}, 1.6f, {.ease = Ease::OutCubic, .local = true});
    RotateTo(piece.gameObject(), float(180 + i * 40), 1.6f);
    FadeTo(piece.gameObject(), 0, 1.2f, {.delay = 1.8f});
  }
  // The fade is over at 1.8 + 1.2 = 3 seconds, so the canvas goes half a second later. The
  // returned reference must not be used after that.
  Destroy(&canvas, 3.5f);
  return canvas;
}

void BuildEndPanels(GameObject& content, WCController& wc) {
  wc.panelLoseWC = &MakeNotice(content, "panelLoseWC", "KNOCKED OUT",
                               "Your World Cup is over. Reset it to pick a team for a new one.", "icon_worldcup", false);
  wc.panelGetPrizeCup = &MakeNotice(content, "panelGetPrizeCup", "CHAMPIONS!",
                                    "You lifted the World Cup. Reset it to defend the title with any team.",
                                    "icon_trophy", true);
  // Stores the function, not an object: no confetti exists until the controller calls it, and each
  // call makes a fresh burst that removes itself.
  wc.effectChampion = BuildChampionEffect;
}

void BuildResetPanel(GameObject& canvas, WCController& wc) {
  // A child of the canvas, not of the content, because the shade has to cover the top bar as well.
  GameObject& shade = CreateObject("panelReset", &canvas);
  RectTransform::Of(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.6f};  // dims the screen and catches taps
  GameObject& dialog = MakeGroup(shade, "pn_reset", kCenter, {}, {600, 340});
  dialog.AddComponent<Image>().sprite = "panel_small";
  MakeLabel(dialog, "txt_title", "NEW WORLD CUP?", kTop, {0, -14}, {520, 60}, 44, TextFont::Display);
  MakeLabel(dialog, "txt_text", "The tournament you are playing will be lost.", kCenter, {0, 20}, {520, 80}, 30,
            TextFont::Bold);
  Button& yes = MakeButton(dialog, "btn_yes_reset", "button_red", "YES", kBottom, {-130, 30}, {220, 72});
  yes.onClick.Add([&wc] { wc.ButtonYes(); });
  Button& no = MakeButton(dialog, "btn_no_reset", "button_blue", "NO", kBottom, {130, 30}, {220, 72});
  no.onClick.Add([&wc] { wc.ButtonNoReset(); });
  // Hiding the shade hides the dialog with it, since the dialog is its child.
  shade.Hide();
  wc.panelReset = &shade;
}

}  // namespace

// Builds the whole screen around one controller component. The component has to exist before the
// Build functions run, as they store their labels, panels and buttons in it and point the click
// handlers at it.
void WCController::BuildScene() {
  EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  WCController& wc = canvas.AddComponent<WCController>();
  canvas.AddComponent<SetupMatchWC>();
  MakeBackground(canvas, "img_bg", "menu_background");
  BuildTopBar(canvas, wc);

  // Shifted down by 50 to make room for the top bar.
  GameObject& content = MakeGroup(canvas, "content", kCenter, {0, -50}, kContentSize);
  BuildTeamChoice(content, wc);
  BuildGroups(content, wc);
  BuildLastSixteen(content, wc);
  BuildQuarterFinals(content, wc);
  BuildFinal(content, wc);
  BuildEndPanels(content, wc);
  // Built last so that its shade comes after everything it has to dim.
  BuildResetPanel(canvas, wc);
  // Must match the object names given above. The dialog's button comes first because the dialog
  // can lie over any panel, then the panels from the final backwards, and last the top bar's
  // button, which is there on all of them.
  EscapeKey::Add(canvas, {"btn_no_reset", "btn_back_cup", "btn_back_quarterfinal", "btn_back_playoff", "btn_back"});
}
