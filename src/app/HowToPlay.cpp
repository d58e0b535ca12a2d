/*
 * Builds the help screen from fixed tables: a controls panel on the left, with the items and modes
 * panels stacked on the right. BuildScene makes the canvas, title and back button, then a centred
 * content group that the three builders fill at fixed offsets. Leaving, by the button or the
 * escape key, goes back to the menu.
 */
#include "app/HowToPlay.h"

#include <string>

#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/SceneManager.h"

using namespace ui;

namespace {

// Wide enough for a 4:3 screen, so both shapes read the same.
constexpr float kContentWidth = 940;
// The 12 is the gap between the two columns, which leaves 940 - 540 - 12 = 388 for the side
// panels.
constexpr float kControlsWidth = 540, kSideWidth = kContentWidth - kControlsWidth - 12;
constexpr float kRowHeight = 40;

struct ControlRow {
  const char* action;
  const char* touch;
  const char* keys;
};
// Seven rows fill the panel down to the tip; one more needs a smaller row step or a taller panel
// in BuildControls.
constexpr ControlRow kControls[] = {
    {"Run", "Arrow buttons", "Arrows, A / D"},
    {"Jump", "Jump button", "Up, W, L"},
    {"Kick", "Kick button", "K, F"},
    {"Fire shot", "Fire button", "J, G"},
    {"Items", "x2 and ice buttons", "1 / 2, 8 / 9"},
    {"Pause", "Pause button", "Esc, P"},
    {"Back", "Back or home", "Esc"},
};

struct ModeLine {
  const char* name;
  const char* line;
};
constexpr ModeLine kModes[] = {
    {"WORLD CUP", "32 heads, groups then knock-outs."},
    {"LEAGUE", "Five leagues, level by level."},
    {"SURVIVAL", "Three lives: win each match to go on."},
    {"FRIEND MATCH", "Pick both heads and a difficulty."},
    {"DAILY", "Bet coins on a daily challenger."},
    {"TRAINING", "Learn to run, shoot and head."},
    {"CHAMPION CUP", "Eight two-legged ties to the cup."},
};

// One table cell, kept on a single line and fitted to its width, so a long text does not run into
// the row below.
Label& Cell(GameObject& parent, const std::string& name, const std::string& text, Vec2 at, float width, float size,
            const char* colour, TextFont font = TextFont::Bold) {
  Label& l = MakeLabel(parent, name, text, kTopLeft, at, {width, kRowHeight}, size, font);
  l.color = Color::FromHex(colour);
  l.alignment = TextAnchor::MiddleLeft;
  l.bestFit = true;
  l.wrap = false;
  return l;
}

// Controls: one row per action, what to touch and which keys.
void BuildControls(GameObject& content) {
  GameObject& section = MakeSection(content, "pn_controls", "CONTROLS", kTopLeft, {0, 0}, {kControlsWidth, 586});
  // Left edges of the action, touch and keyboard columns. Each edge plus its width stays short of
  // the next: 18 + 130 = 148 and 150 + 230 = 380, and the last ends at 530 of 540.
  const float columns[] = {18, 150, 385};
  const float widths[] = {130, 230, 145};
  const char* headings[] = {"", "TOUCH", "KEYBOARD"};
  // Starts at 1 because the action column has no heading.
  for (int c = 1; c < 3; ++c)
    Cell(section, std::string("txt_head_") + headings[c], headings[c], {columns[c], -58}, widths[c], 24, "#9fd3ff",
         TextFont::Display);
  float y = -102;
  int row = 0;
  for (const ControlRow& r : kControls) {
    // The row number keeps the label names apart: txt_action0, txt_action1 and so on.
    const std::string n = std::to_string(row++);
    Cell(section, "txt_action" + n, r.action, {columns[0], y}, widths[0], 26, "#ffd43b", TextFont::Display);
    Cell(section, "txt_touch" + n, r.touch, {columns[1], y}, widths[1], 21, "#ffffff");
    Cell(section, "txt_keys" + n, r.keys, {columns[2], y}, widths[2], 21, "#ffffff");
    // A step of 48 puts the seventh row at -102 - 6 * 48 = -390, above the tip at the bottom.
    y -= kRowHeight + 8;
  }
  Label& tip = MakeLabel(section, "txt_tip",
                         "Head the ball by jumping into it; kick in the air for a volley. The fire shot is "
                         "ready when the ring round its button is full.",
                         kBottom, {0, 16}, {kControlsWidth - 36, 96}, 20, TextFont::Bold);
  tip.color = Color::FromHex("#c5d7ff");
}

// The two items, each once per match.
void BuildItems(GameObject& content) {
  GameObject& section = MakeSection(content, "pn_items", "ITEMS", kTopRight, {0, 0}, {kSideWidth, 196});
  struct Item {
    const char* icon;
    const char* text;
  };
  const Item items[] = {{"icon_x2", "x2: your head grows to double size for 5 s."},
                        {"icon_ice", "Ice: your opponent freezes for a few seconds."}};
  float y = -56;
  for (const Item& it : items) {
    MakeImage(section, std::string("img_") + it.icon, it.icon, kTopLeft, {16, y - 2}, {56, 56}).raycastTarget = false;
    Label& l = MakeLabel(section, std::string("txt_") + it.icon, it.text, kTopLeft, {84, y}, {kSideWidth - 100, 60},
                         20, TextFont::Bold);
    l.alignment = TextAnchor::MiddleLeft;
    l.bestFit = true;
    // The second item starts at -122 and, 60 high, ends at -182 inside the panel's 196.
    y -= 66;
  }
}

// Every mode in a line.
void BuildModes(GameObject& content) {
  // Starts below the items panel: 196 plus a gap of 12 is 208, and 208 + 378 = 586 ends level with
  // the controls panel. Change these heights together.
  GameObject& section = MakeSection(content, "pn_modes", "MODES", kTopRight, {0, -208}, {kSideWidth, 378});
  float y = -52;
  int row = 0;
  for (const ModeLine& m : kModes) {
    const std::string n = std::to_string(row++);
    Cell(section, "txt_mode" + n, m.name, {14, y}, 128, 22, "#ffd43b", TextFont::Display);
    Cell(section, "txt_mode_line" + n, m.line, {146, y}, kSideWidth - 160, 16, "#ffffff");
    // The seventh row starts at -52 - 6 * 45 = -322 and ends at -362, within the 378.
    y -= 45;
  }
}

}  // namespace

void HowToPlay::ButtonBack() {
  Sounds().Play(Sounds().buttonClick);
  Scenes().Load("Menu");
}

void HowToPlay::BuildScene() {
  // Comes first so that the sounds ButtonBack plays exist even when this is the first scene built.
  EnsureKeptObjects();
  GameObject& canvas = MakeCanvas("Canvas");
  HowToPlay& screen = canvas.AddComponent<HowToPlay>();
  MakeBackground(canvas, "img_bg", "menu_background");
  Label& title = MakeLabel(canvas, "txt_title", "HOW TO PLAY", kTop, {0, -14}, {600, 72}, 64, TextFont::Display);
  title.color = Color::FromHex("#ffd43b");
  // The handler refers to the component on this same canvas, so the two belong to one scene.
  MakeIconButton(canvas, "btn_back", "button_round_blue", "icon_back", kTopLeft, {56, -52}, 80)
      .onClick.Add([&screen] { screen.ButtonBack(); });

  GameObject& content = MakeGroup(canvas, "obj_content", kTop, {0, -110}, {kContentWidth, 586});
  BuildControls(content);
  BuildItems(content);
  BuildModes(content);
  // Finds the button by name, so this must match the name given to it above.
  EscapeKey::Add(canvas, {"btn_back"});
}
