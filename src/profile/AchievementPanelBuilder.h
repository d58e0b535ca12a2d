#pragma once
// Scene builder for the menu's achievement panel: the badge on the menu's achievement button, and
// the panel "pn_achievement" over the menu with the collected count, the scrolling list of rows
// ("achi0".."achi34", each with its prize button "btn_getprize" and tick "obj_ok") and the close
// control "btn_close_achievement". The rules live in AchiManager and AchiElement.
class AchiManager;
class Button;
class Menu;

AchiManager& BuildAchievementPanel(Menu& menu, Button& openButton);
