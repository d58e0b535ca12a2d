/*
 * Builds the rating prompt and binds its buttons to menuRate. The component sits on the canvas,
 * and only the dimmed panel below it is hidden at the end, which menuRate can reach through
 * panelRate. A star passes its number from 1 to 5 to StarRate, and the two lower buttons lead to
 * ButtonCancel and ButtonOk.
 */
#include "profile/RatePanelBuilder.h"

#include <string>

#include "app/GameContent.h"
#include "app/UIBuilder.h"
#include "profile/menuRate.h"

using namespace ui;

menuRate& BuildRatePanel() {
  GameObject& canvas = MakeCanvas("CanvasRate", 10);
  menuRate& rate = canvas.AddComponent<menuRate>();
  rate.storeUrl = GameContent::Current().store_url;

  Image& dim = MakeBackground(canvas, "panelRate", "");
  dim.color = Color::FromHex("#000000a0");
  dim.raycastTarget = true;  // the results below rest while the prompt is open
  GameObject& shade = dim.gameObject();
  rate.panelRate = &shade;

  GameObject& panel = MakeGroup(shade, "pn_rate", kCenter, {0, 0}, {660, 440});
  panel.AddComponent<Image>().sprite = "panel_small";
  Label& title = MakeLabel(panel, "txt_title", "ENJOYING BROVANTA?", kTop, {0, -14}, {520, 58}, 50, TextFont::Display);
  title.bestFit = true;
  Label& ask = MakeLabel(panel, "txt_ask", "Tap a star to rate the game!", kTop, {0, -128}, {560, 44}, 30,
                         TextFont::Bold);
  ask.color = Color::FromHex("#23304f");  // dark on the panel's pale inset
  ask.outlineWidth = 0;
  ask.shadowOffset = {};

  for (int id = 1; id <= 5; ++id) {
    // Centres the row on star 3: ids 1 to 5 give x = -208, -104, 0, 104 and 208, which leaves 8
    // units between stars 96 wide.
    const float x = float(id - 3) * 104;
    Button& star = MakeButton(panel, "btn_star" + std::to_string(id), "icon_star", "", kCenter, {x, -6}, {96, 96});
    star.pressedScale = 0.9f;
    star.gameObject().GetComponent<Image>()->color = Color::FromHex("#5a6478");  // an unlit star
    star.onClick.Add([&rate, id] { rate.StarRate(id); });
    Image& lit = MakeImage(star.gameObject(), "starYellow", "icon_star", kCenter, {}, {96, 96});
    // The lit picture covers its button, so it must let taps through.
    lit.raycastTarget = false;
    lit.gameObject().Hide();
    // Added in id order, so the lit picture of star `id` is at index id - 1.
    rate.starYellow.push_back(&lit.gameObject());
  }

  Button& later = MakeButton(panel, "btn_rate_cancel", "button_red", "LATER", kBottom, {-130, 34}, {220, 76}, 38);
  later.onClick.Add([&rate] { rate.ButtonCancel(); });
  Button& ok = MakeButton(panel, "btn_rate_ok", "button_green", "RATE NOW", kBottom, {130, 34}, {220, 76}, 38);
  ok.onClick.Add([&rate] { rate.ButtonOk(); });
  shade.Hide();
  return rate;
}
