/*
 * Builds the daily challenge pop-up and the menu badge that reopens it, and wires both to one
 * DailyChallenge component. The component is created first, so the helpers can fill its public
 * pointers and bind presses to its methods. The amounts, messages and challenger pictures set here
 * are placeholders that OfferChallenge replaces when a challenge is due. DailyChallenge uses many
 * of these pointers without a null check, so they must be set before its callbacks run.
 */
#include "competitions/DailyChallengePanel.h"

#include "app/Menu.h"
#include "app/UIBuilder.h"
#include "competitions/DailyChallenge.h"

using namespace ui;

namespace {

// Returns the label itself, so a caller can change one property in the same expression, as the
// dark captions do to drop the outline.
Label& Caption(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
               Vec2 size, float fontSize, const char* colour) {
  Label& l = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Display);
  l.color = Color::FromHex(colour);
  l.bestFit = true;
  return l;
}

// The challenger standing on the left of the pop-up: body, shoe and the big head.
void BuildChallenger(GameObject& panel, DailyChallenge& dc) {
  GameObject& stand = MakeGroup(panel, "obj_challenger", kLeft, {40, -30}, {300, 380});
  Image& glow = MakeImage(stand, "eff_challenger", "glow", kCenter, {0, 20}, {320, 320});
  glow.color = Color::FromHex("#ff6b6bb0");
  glow.raycastTarget = false;
  dc.img_body = &MakeImage(stand, "img_body", "body_01", kCenter, {0, -110}, {120, 150});
  dc.img_shoe = &MakeImage(stand, "img_shoe", "shoe_0", kCenter, {36, -178}, {90, 50});
  dc.img_head = &MakeImage(stand, "img_head", "head_01", kCenter, {0, 20}, {230, 230});
}

// The message, the stake with the start and cancel controls, and the coin target that shows the
// stake once it is taken.
void BuildOffer(GameObject& panel, DailyChallenge& dc) {
  Label& message = MakeLabel(panel, "txt_messenger", "", kRight, {-40, 130}, {470, 90}, 34, TextFont::Bold);
  message.color = Color::FromHex("#23304f");
  message.outlineWidth = 0;
  message.shadowOffset = {};
  dc.txt_messenger = &message;

  GameObject& stake = MakeGroup(panel, "obj_stake", kRight, {-110, 40}, {330, 70});
  dc.obj_stake = &stake;
  Caption(stake, "txt_stake_caption", "STAKE", kLeft, {0, 0}, {120, 50}, 40, "#23304f").outlineWidth = 0;
  MakeImage(stake, "icon_coin", "icon_coin", kLeft, {120, 0}, {64, 64}).raycastTarget = false;
  dc.txt_coin_placeabet = &Caption(stake, "txt_coin_placeabet", "0", kLeft, {190, 0}, {140, 56}, 48, "#ffd43b");
  dc.txt_coin_placeabet->alignment = TextAnchor::MiddleLeft;

  // The bet, in the stake's place once it is placed.
  GameObject& target = MakeGroup(panel, "obj_coin_reward", kRight, {-110, 40}, {330, 70});
  Caption(target, "txt_reward_caption", "YOUR BET", kLeft, {0, 0}, {150, 50}, 40, "#23304f").outlineWidth = 0;
  MakeImage(target, "icon_coin", "icon_coin", kLeft, {150, 0}, {64, 64}).raycastTarget = false;
  dc.txt_reward = &Caption(target, "txt_reward", "0", kLeft, {220, 0}, {120, 56}, 48, "#ffd43b");
  dc.txt_reward->alignment = TextAnchor::MiddleLeft;
  dc.obj_coin_reward = &target;
  // Shares its spot with the stake row, so only one of the two may show: PlaceBet hides the stake
  // and shows this row. Its amount stays "0" until Addcoin writes it a second later.
  target.Hide();

  Label& terms = MakeLabel(panel, "txt_terms", "", kRight, {-40, -50}, {470, 90}, 24, TextFont::Bold);
  terms.color = Color::FromHex("#23304f");
  terms.outlineWidth = 0;
  terms.shadowOffset = {};
  terms.bestFit = true;
  dc.txt_terms = &terms;

  Button& start = MakeButton(panel, "obj_btn_start", "button_green", "", kBottomRight, {-60, 50}, {360, 120});
  // ButtonStart recognises the betting state by this exact picture name on the button's first
  // child. Renaming it here alone would make the first press load the match with no bet placed.
  MakeImage(start.gameObject(), "img_start", "btnPlaceabet", kCenter, {0, 4}, {340, 110}).raycastTarget = false;
  start.onClick.Add([&dc] { dc.ButtonStart(); });
  dc.obj_btn_start = &start.gameObject();
  dc.spr_Start = "btnStart";

  Button& cancel = MakeIconButton(panel, "obj_btn_cancel", "button_round_red", "icon_close", kTopRight, {18, 18}, 84);
  cancel.onClick.Add([&dc] { dc.ButtonCancel(); });
  dc.obj_btn_cancel = &cancel.gameObject();
}

}  // namespace

DailyChallenge& BuildDailyChallengePanel(GameObject& menuCanvas, Menu& menu) {
  GameObject& canvas = MakeCanvas("CanvasDailyChallenge", 5);
  // Sits on the canvas rather than on the pop-up, so hiding the pop-up leaves the component's own
  // object active; OnFrame still has to bring the pop-up back once the calendar closes.
  DailyChallenge& dc = canvas.AddComponent<DailyChallenge>();

  Image& dim = MakeBackground(canvas, "obj_daily_challenge", "");
  dim.color = Color::FromHex("#000000a0");
  dim.raycastTarget = true;  // the menu below rests while the pop-up is open
  GameObject& popup = dim.gameObject();
  GameObject& panel = MakeGroup(popup, "pn_daily_challenge", kCenter, {0, 0}, {900, 600});
  panel.AddComponent<Image>().sprite = "panel";
  Caption(panel, "txt_title", "DAILY CHALLENGE", kTop, {0, -18}, {600, 74}, 64, "#ffffff");
  BuildChallenger(panel, dc);
  BuildOffer(panel, dc);
  dc.obj_daily_challenge = &popup;
  menu.obj_daily_challenge = &popup;
  popup.Hide();

  // A badge in the right margin, clear of the menu's middle on wide screens.
  Button& reopen = MakeIconButton(menuCanvas, "obj_btn_challenge", "button_round_yellow", "icon_daily", kTopRight,
                                  {-46, -136}, 80);
  Caption(reopen.gameObject(), "txt_challenge", "CHALLENGE", kBottom, {0, -20}, {100, 24}, 20, "#ffd43b");
  // The badge belongs to the menu's canvas, but its press reaches dc on the other one, so dc must
  // outlive the badge.
  reopen.onClick.Add([&dc] { dc.ButtonDailyChallenge(); });
  dc.obj_btn_challenge = &reopen.gameObject();
  // Stays hidden on a visit where OnStart finds no challenge due.
  reopen.gameObject().Hide();
  return dc;
}
