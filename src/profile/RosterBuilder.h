#pragma once
// Scene builders for the roster and the menu's upgrade panel, called by every screen that shows
// them. They place the objects, set their pictures and the scene data, and wire the references;
// the rules live in InsSelectPlayer, ElementPlayer and UpgradePlayer.
#include "platform/SceneObjects.h"
#include "platform/Types.h"

class InsSelectPlayer;
class UpgradePlayer;
class Menu;

// A scrolling grid of all heads in `columns` columns, placed at an anchor of the parent: the roster
// buttons "Head1".."Head46" (head picture in its tier frame, a lock over the darkened head while it
// is not owned) are created when the roster starts. The list object is named "roster".
InsSelectPlayer& BuildRoster(GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size, int columns);

// The menu's upgrade panel "pn_upgrade": the three ability bars with their labels, the menu's
// "Level: " and "Power: " labels (wired into `menu`), and the action button "btn_upgrade" with its
// price label "txt_money_upgrade" and coin icon "obj_coin". Laid out for about 420x300 units.
UpgradePlayer& BuildUpgradePanel(GameObject& parent, Menu& menu, Vec2 anchor, Vec2 pos, Vec2 size);

// A head's base ability points (0-based head index, clamped to the roster), the values its stored
// points start from.
struct HeadBasePoints {
  int speed, shoot, jump;
};
HeadBasePoints BasePointsOf(int headIndex);
