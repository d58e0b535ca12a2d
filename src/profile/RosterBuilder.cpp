/*
 * Builds the scrolling grid of heads and the upgrade panel, and holds the table of base abilities
 * that the panel and BasePointsOf share. The grid is only prepared here: the roster component
 * receives a factory for its buttons and calls it once per head when it starts, then fills in each
 * button's id, pictures and voice. The upgrade panel is built complete, with its labels, bars and
 * button handed to the upgrade component, except for two labels that go to the menu.
 */
#include "profile/RosterBuilder.h"

#include <algorithm>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/ScrollHint.h"
#include "app/UIBuilder.h"
#include "profile/ElementPlayer.h"
#include "profile/InsSelectPlayer.h"
#include "profile/UpgradePlayer.h"

namespace {

using namespace ui;

// The base table of every head, by head id - 1: ability points and the base shot.
struct HeadBase {
  // Whole ability points, which BasePointsOf hands out; the two shot values below reach only the
  // upgrade panel's component.
  int speedPoints, shootPoints, jumpPoints;
  float shootStrength, shootAngle;
};
// Order is meaning here: the entry at index 5, {12, 13, 13, 11.5, 50.25}, belongs to head id 6.
// The size is fixed by kHeadCount, so an extra row fails to compile, but a forgotten one compiles
// and leaves the last head with zeros throughout.
constexpr HeadBase kBaseTable[GameContent::kHeadCount] = {
    {10, 8, 6, 11, 50},         {9, 8, 6, 11, 50},          {11, 7, 5, 11, 50},         {6, 12, 5, 11.1f, 50},
    {7, 8, 8, 11.2f, 50},       {12, 13, 13, 11.5f, 50.25f}, {16, 10, 12, 11.75f, 51},  {12, 11, 17, 11.78f, 51.25f},
    {15, 14, 13, 11.8f, 51.5f}, {15, 15, 15, 11.9f, 51.75f}, {18, 16, 13, 11.95f, 52},  {15, 18, 17, 11.7f, 52.25f},
    {19, 15, 18, 11.6f, 52.5f}, {18, 18, 18, 11.5f, 52.75f}, {15, 20, 21, 11.3f, 53},   {21, 20, 18, 11.2f, 53.25f},
    {23, 21, 19, 11.1f, 53.5f}, {22, 23, 22, 11, 53.75f},    {23, 25, 21, 10.8f, 54},   {26, 27, 19, 10.78f, 54.25f},
    {26, 25, 24, 10.8f, 54.5f}, {23, 27, 28, 10.82f, 54.75f}, {27, 27, 27, 10.81f, 54.8f}, {27, 31, 25, 10.83f, 55},
    {31, 29, 28, 10.83f, 55},   {33, 31, 29, 10.84f, 55.25f}, {33, 33, 33, 10.85f, 55.5f}, {35, 36, 33, 10.88f, 55.8f},
    {39, 40, 39, 10.9f, 56},    {38, 41, 35, 10.91f, 56.5f}, {43, 40, 45, 10.8f, 57},   {42, 46, 40, 10.78f, 57.25f},
    {44, 43, 45, 10.78f, 57.25f}, {47, 41, 48, 10.8f, 57.5f}, {44, 42, 50, 10.8f, 57.5f}, {46, 50, 47, 10.78f, 57.75f},
    {48, 49, 48, 10.77f, 57.8f}, {53, 50, 55, 10.77f, 58},   {53, 60, 53, 10.77f, 59},  {55, 57, 54, 10.77f, 58.5f},
    {58, 60, 56, 10.75f, 60},   {57, 59, 60, 10.75f, 60},    {60, 58, 59, 10.78f, 58.5f}, {65, 60, 56, 10.75f, 59.5f},
    {68, 71, 62, 10.75f, 61.5f}, {72, 70, 68, 10.75f, 62.5f},
};

// A locked head is shown darkened under its lock; the roster brightens it once it is owned.
constexpr Color kLockedTint{0.32f, 0.32f, 0.38f, 1};

// Makes a button in its locked look, without a head of its own yet: id, head picture, tier frame
// and voice are set by the roster that asked for it. All sizes are fractions of the cell, so the
// button keeps its proportions whatever the column count.
ElementPlayer& BuildRosterButton(GameObject& content, float cell) {
  // The tier frame is the button's own picture; the head sits in its opening on a plain backdrop.
  Button& button = MakeButton(content, "Head", "", "", kCenter, {}, {cell, cell});
  button.pressedScale = 0.92f;
  GameObject& obj = button.gameObject();
  ElementPlayer& element = obj.AddComponent<ElementPlayer>();
  element.img_legend = obj.GetComponent<Image>();
  element.img_legend->preserveAspect = true;
  Image& backdrop = MakeImage(obj, "img_back", "", kCenter, {}, {cell * 0.58f, cell * 0.58f});
  backdrop.color = Color::FromHex("#2d5aa8");
  element.img_head = &MakeImage(obj, "img_head", "", kCenter, {0, cell * 0.01f}, {cell * 0.6f, cell * 0.6f});
  // The pictures on top let taps through, so that the button underneath receives them; the lock
  // gets the same treatment below.
  for (Image* img : {&backdrop, element.img_head}) img->raycastTarget = false;
  // The backdrop is left out of the darkening, so unlocking has just the frame and the head to
  // brighten.
  for (Image* img : {element.img_legend, element.img_head}) img->color = kLockedTint;
  Image& lock = MakeImage(obj, "lock_player", "icon_lock", kCenter, {0, -cell * 0.04f}, {cell * 0.36f, cell * 0.36f});
  lock.raycastTarget = false;
  // The lock object is also the state: ElementPlayer::locked() asks whether it is active, so
  // hiding it is what makes the head count as unlocked on this button.
  element.lock_player = &lock.gameObject();
  button.onClick.Add([&element] { element.ButtonSelectPlayer(); });
  return element;
}

Label& PanelLabel(GameObject& panel, const std::string& name, Vec2 position, Vec2 size, float fontSize) {
  Label& label = MakeLabel(panel, name, "", kTopLeft, position, size, fontSize, TextFont::Bold);
  label.alignment = TextAnchor::MiddleLeft;
  label.bestFit = true;
  label.color = Color::FromHex("#23304f");  // dark on the panel's pale inset
  label.outlineWidth = 0;
  label.shadowOffset = {};
  return label;
}

// Two pictures of the same size at the same place, the empty bar first and the fill second. The
// fill is returned, since its horizontal fill is what shows the value; the back is never needed
// again.
Image& AbilityBar(GameObject& panel, const std::string& name, Vec2 position, Vec2 size) {
  Image& back = MakeImage(panel, name + "_back", "bar_back", kTopLeft, position, size);
  // Both pictures are stretched to the bar's size instead of keeping their own proportions.
  back.preserveAspect = false;
  Image& fill = MakeImage(panel, name, "bar_fill", kTopLeft, position, size);
  fill.preserveAspect = false;
  fill.fillMethod = FillMethod::Horizontal;
  return fill;
}

}  // namespace

InsSelectPlayer& BuildRoster(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, int columns) {
  GameObject& listObj = MakeGroup(parent, "roster", anchor, pos, size);
  listObj.AddComponent<Image>().color = {0.05f, 0.09f, 0.22f, 0.72f};  // also catches drags between the buttons
  ScrollList& list = listObj.AddComponent<ScrollList>();
  // At least one column, because the cell width below is divided by this number.
  list.lineCount = std::max(1, columns);
  list.padding = 12;
  list.spacing = {4, 4};
  // What remains of the width after the padding on both sides and the gaps between columns is
  // shared out equally. A width of 500 with 5 columns gives (500 - 24 - 16) / 5 = 92.
  const float cell = (size.x - 2 * list.padding - list.spacing.x * float(list.lineCount - 1)) / float(list.lineCount);
  list.cellSize = {cell, cell};

  InsSelectPlayer& roster = listObj.AddComponent<InsSelectPlayer>();
  roster.content = &list.content();
  // The cell size is captured by value because the roster calls this after BuildRoster has
  // returned.
  roster.prf_player = [cell](GameObject& content) -> ElementPlayer& { return BuildRosterButton(content, cell); };
  // 46 heads never fit: show that the grid scrolls. Added after the roster, so it starts once the
  // heads are in and the first frame drawn shows the bar already.
  ScrollHint::Add(list);
  return roster;
}

// Takes an index, not a head id, and clamps it: -1 gives the first head's points and 46 the last
// one's.
HeadBasePoints BasePointsOf(int headIndex) {
  const HeadBase& base = kBaseTable[std::clamp(headIndex, 0, GameContent::kHeadCount - 1)];
  return {base.speedPoints, base.shootPoints, base.jumpPoints};
}

UpgradePlayer& BuildUpgradePanel(GameObject& parent, Menu& menu, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& panel = MakeGroup(parent, "pn_upgrade", anchor, pos, size);
  Image& back = panel.AddComponent<Image>();
  back.sprite = "panel_small";
  UpgradePlayer& upgrade = panel.AddComponent<UpgradePlayer>();

  const GameContent& content = GameContent::Current();
  // The five lists grow together, so one head index fits them all.
  for (const HeadBase& base : kBaseTable) {
    upgrade.point_speed.push_back(base.speedPoints);
    upgrade.point_shoot.push_back(base.shootPoints);
    upgrade.point_jump.push_back(base.jumpPoints);
    upgrade.arr_shoot.push_back(base.shootStrength);
    upgrade.arr_angle_shoot.push_back(base.shootAngle);
  }
  // Prices come from the game content instead of the base table, so both must list the heads in
  // the same order.
  for (const HeadInfo& head : content.heads) upgrade.price_buy_head.push_back(head.price);
  upgrade.arr_money_upgrade = content.upgrade_prices;

  // Rows in units of a 420x300 panel, scaled to the size asked for; the header band is the top 21 %.
  const float sx = size.x / 420, sy = size.y / 300;
  Label& title = MakeLabel(panel, "txt_title", "UPGRADE", kTop, {0, -10 * sy}, {300 * sx, 44 * sy}, 34 * sy,
                           TextFont::Display);
  title.bestFit = true;
  struct Row {
    const char* label;
    const char* bar;
    Label** text;
    Image** fill;
  };
  // Each row points at the component's own fields, so the loop below stores the label and bar it
  // creates straight into the upgrade component.
  const Row rows[] = {{"txt_speed", "img_speed", &upgrade.txt_speed, &upgrade.img_speed},
                      {"txt_shoot", "img_shoot", &upgrade.txt_shoot, &upgrade.img_shoot},
                      {"txt_jump", "img_jump", &upgrade.txt_jump, &upgrade.img_jump}};
  for (int r = 0; r < 3; ++r) {
    // Rows lie 32 units apart, at -86, -118 and -150 in the unscaled panel. The bar is 10 units
    // less tall than its label and therefore starts 5 lower, which centres it on the text.
    const float y = (-86 - 32 * float(r)) * sy;
    *rows[r].text = &PanelLabel(panel, rows[r].label, {34 * sx, y}, {172 * sx, 30 * sy}, 20 * sy);
    *rows[r].fill = &AbilityBar(panel, rows[r].bar, {210 * sx, y - 5 * sy}, {182 * sx, 20 * sy});
  }
  // These two labels sit on this panel but are handed to the menu, so the menu must not use them
  // once the panel is gone.
  menu.txt_level_head = &PanelLabel(panel, "txt_level_head", {34 * sx, -184 * sy}, {170 * sx, 30 * sy}, 22 * sy);
  menu.txt_power = &PanelLabel(panel, "txt_power", {220 * sx, -184 * sy}, {170 * sx, 30 * sy}, 22 * sy);

  // Set before the button is made, which takes this picture as its first look.
  upgrade.spr_upgrade = "button_green";
  upgrade.spr_maxlevel = "button_orange";
  upgrade.btn_upgrade = &MakeButton(panel, "btn_upgrade", upgrade.spr_upgrade, "", kBottom, {0, 22 * sy},
                                    {230 * sx, 64 * sy});
  GameObject& button = upgrade.btn_upgrade->gameObject();
  // Both sides scale with the panel's height, so the coin stays square when the panel is
  // stretched.
  Image& coin = MakeImage(button, "obj_coin", "icon_coin", kLeft, {22 * sx, 2 * sy}, {40 * sy, 40 * sy});
  coin.raycastTarget = false;
  upgrade.obj_coin = &coin.gameObject();
  Label& price = MakeLabel(button, "txt_money_upgrade", "", kRight, {-18 * sx, 2 * sy}, {150 * sx, 44 * sy}, 30 * sy,
                           TextFont::Display);
  price.bestFit = true;
  upgrade.txt_money_upgrade = &price;
  upgrade.btn_upgrade->onClick.Add([&upgrade] { upgrade.ButtonUpgradePlayer(); });
  return upgrade;
}
