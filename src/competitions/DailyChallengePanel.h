#pragma once
// Scene builder for the daily challenge of the main menu: the pop-up "obj_daily_challenge" on its
// own canvas above the menu (below the coin panel and the start-up loading screen), and the menu
// control "obj_btn_challenge" that reopens it. Both start hidden; DailyChallenge decides.
class DailyChallenge;
class GameObject;
class Menu;

DailyChallenge& BuildDailyChallengePanel(GameObject& menuCanvas, Menu& menu);
