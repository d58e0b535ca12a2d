#pragma once
// Builds the menu's two coin sources: the daily-reward calendar over the whole screen (the menu's
// `obj_daily_bonus`, on a canvas of its own) and the advert gift inside the coin panel, with the
// top-most layer the coin flights of the menu are drawn on.
#include "platform/UI.h"

class Menu;

// The calendar, its buttons and the head card; `coinTarget` is the menu's coin count, where the
// advert gift's coins land. Wires obj_daily_bonus and btnMenu (`modeButtons`) into the menu.
void BuildDailyRewardPanel(Menu& menu, GameObject& coinTarget, GameObject& modeButtons);
// The gift button at an anchor of `parent` (the coin panel), and the coin-flight layer.
void BuildDailyGift(GameObject& parent, Vec2 anchor, Vec2 position);
