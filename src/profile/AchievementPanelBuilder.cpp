/*
 * Builds the achievement panel and hands AchiManager what its start needs: missions and prizes
 * from the game content, sprite names, counter labels, the list and the row template. The manager
 * later calls BuildRow once per mission and fills in the texts and state pictures. Taps on the
 * menu's achievement button and on the close control go to Menu, while a row's prize button goes
 * to the row's own AchiElement.
 */
#include "profile/AchievementPanelBuilder.h"

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/UIBuilder.h"
#include "profile/AchiElement.h"
#include "profile/AchiManager.h"

namespace {

using namespace ui;

constexpr Vec2 kRowSize{812, 84};

Label& RowLabel(GameObject& row, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
                Vec2 size, float fontSize, TextFont font) {
  Label& label = MakeLabel(row, name, text, anchor, pos, size, fontSize, font);
  label.bestFit = true;
  label.outlineWidth = 2;
  label.outlineColor = Color::FromHex("#0b1a3a");
  return label;
}

// The row comes back with blank texts and without its state pictures; AchiManager::OnStart fills
// the texts and ShowRow picks the sprites.
AchiElement& BuildRow(GameObject& content) {
  GameObject& row = MakeGroup(content, "achi", kCenter, {}, kRowSize);
  AchiElement& element = row.AddComponent<AchiElement>();
  element.img_tab = &row.AddComponent<Image>();
  element.img_tab->raycastTarget = true;  // drags between the controls still scroll the list

  element.txt_index = &RowLabel(row, "txt_index", "", kLeft, {14, 0}, {54, 50}, 30, TextFont::Display);
  element.txt_index->alignment = TextAnchor::MiddleRight;
  element.img_achi = &MakeImage(row, "img_achi", "", kLeft, {72, 0}, {62, 62});
  element.txt_mission = &RowLabel(row, "txt_mission", "", kLeft, {146, 0}, {390, 64}, 28, TextFont::Bold);
  element.txt_mission->alignment = TextAnchor::MiddleLeft;

  element.txt_reward = &RowLabel(row, "txt_reward", "REWARD", kLeft, {552, 18}, {110, 26}, 20, TextFont::Display);
  element.img_coin = &MakeImage(row, "img_coin", "icon_coin", kLeft, {548, -12}, {40, 40});
  element.txt_coin = &RowLabel(row, "txt_coin", "", kLeft, {590, -12}, {84, 38}, 32, TextFont::Display);
  element.txt_coin->alignment = TextAnchor::MiddleLeft;
  // The two pictures give up taps and drags so that these reach the row's own image beneath them.
  for (Image* img : {element.img_achi, element.img_coin}) img->raycastTarget = false;

  Button& prize = MakeButton(row, "btn_getprize", "", "COLLECT", kRight, {-12, 0}, {124, 58}, 26);
  prize.disabledColor = Color::White();  // the grey picture already says it cannot be collected
  prize.onClick.Add([&element] { element.ButtonGetPrizeAchi(); });
  element.obj_getprize = &prize.gameObject();
  // Counting offsets from the right edge, 12 + 124 / 2 and 42 + 64 / 2 both give 74, so the tick
  // takes the button's centre when ShowRow swaps them.
  Image& tick = MakeImage(row, "obj_ok", "icon_check", kRight, {-42, 0}, {64, 64});
  tick.raycastTarget = false;
  element.obj_ok = &tick.gameObject();
  return element;
}

}  // namespace

AchiManager& BuildAchievementPanel(Menu& menu, Button& openButton) {
  // The panel's canvas stays active with the menu, so the states are read and the badge is set
  // at menu start, before the panel is first opened.
  GameObject& canvas = MakeCanvas("CanvasAchievement", 10);
  AchiManager& manager = canvas.AddComponent<AchiManager>();
  // Both lists grow in one loop, so mission n and reward n belong to the same achievement. The
  // order also fixes the n in the stored key: reordering the content would move saved states to
  // other achievements.
  for (const AchievementInfo& a : GameContent::Current().achievements) {
    manager.str_mission.push_back(a.mission);
    manager.number_reward.push_back(a.reward);
  }
  manager.spr_tab_gray = "button_grey";
  manager.spr_tab_while = "button_blue";
  manager.spr_achi_gray = "icon_lock";
  manager.spr_achi_while = "icon_trophy";
  manager.spr_getprize_gray = "button_grey";
  manager.spr_getprize_while = "button_green";

  // The badge with the number of waiting prizes, on the menu's button.
  Image& badge = MakeImage(openButton.gameObject(), "obj_badge", "button_round_red", kTopRight, {10, 10}, {34, 34});
  // Otherwise the badge would catch taps meant for the menu button under it.
  badge.raycastTarget = false;
  Label& waiting = MakeLabel(badge.gameObject(), "txt_number_open_get_achi", "0", kCenter, {0, 1}, {30, 28}, 22,
                             TextFont::Display);
  waiting.bestFit = true;
  // The label must stay a direct child of the badge, because ShowCounters hides the badge through
  // the label's parent.
  manager.txt_number_open_get_achi = &waiting;
  openButton.onClick.Add([&menu] { menu.ButtonAchievements(); });

  Image& dim = MakeBackground(canvas, "pn_achievement", "");
  dim.color = Color::FromHex("#000000a0");
  dim.raycastTarget = true;  // the menu below rests while the panel is open
  GameObject& shade = dim.gameObject();
  menu.pn_achievement = &shade;

  GameObject& panel = MakeGroup(shade, "pn_achi", kCenter, {0, -6}, {900, 600});
  panel.AddComponent<Image>().sprite = "panel";
  Label& title = MakeLabel(panel, "txt_title", "ACHIEVEMENTS", kTop, {0, -18}, {460, 70}, 60, TextFont::Display);
  title.bestFit = true;
  MakeImage(panel, "icon_collected", "icon_check", kTopLeft, {34, -24}, {56, 56}).raycastTarget = false;
  Label& collected = MakeLabel(panel, "txt_number_achieved", "0", kTopLeft, {94, -26}, {80, 52}, 44,
                               TextFont::Display);
  collected.alignment = TextAnchor::MiddleLeft;
  manager.txt_number_achieved = &collected;

  GameObject& listObj = MakeGroup(panel, "content_achi", kBottom, {0, 22}, {848, 448});
  ScrollList& list = listObj.AddComponent<ScrollList>();
  // A cell has to match the size BuildRow gives its group. With the spacing a row takes 84 + 8 =
  // 92, so the 448 high list shows a little under five at once.
  list.cellSize = kRowSize;
  list.spacing = {0, 8};
  list.padding = 10;
  listObj.AddComponent<Image>().color = {0.05f, 0.09f, 0.22f, 0.25f};  // catches drags between the rows
  manager.content_achi_scroll = &list.content();
  manager.prf_achi = BuildRow;

  Button& close = MakeIconButton(panel, "btn_close_achievement", "button_round_red", "icon_close", kTopRight,
                                 {18, 18}, 70);
  close.onClick.Add([&menu] { menu.ButtonCloseAchievements(); });
  shade.Hide();
  return manager;
}
