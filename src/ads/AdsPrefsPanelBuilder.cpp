/*
 * Builds the consent choice as a dimmed layer with a centred box on it and wires the two buttons
 * to the NewAds methods that record the answer. The layer is handed to NewAds, which hides it once
 * a choice is made, and it is returned hidden, so it must be shown by whoever wants the question
 * asked.
 */
#include "ads/AdsPrefsPanelBuilder.h"

#include "ads/NewAds.h"
#include "app/UIBuilder.h"

using namespace ui;

GameObject& BuildAdsPrefsPanel(NewAds& ads) {
  GameObject& canvas = MakeCanvas("CanvasAdsPrefs", 40);  // over the start-up loading screen
  Image& dim = MakeBackground(canvas, "panelAdsPrefs", "");
  dim.color = Color::FromHex("#000000b0");
  dim.raycastTarget = true;  // nothing below can be pressed until the choice is made
  GameObject& prefs = dim.gameObject();
  // The dim layer is stored, not the box, so hiding it removes the box and the press blocker
  // together.
  ads.panelAdsPrefs = &prefs;

  GameObject& panel = MakeGroup(prefs, "pn_ads_prefs", kCenter, {0, 0}, {900, 600});
  panel.AddComponent<Image>().sprite = "panel";
  MakeLabel(panel, "txt_title", "ADVERTS", kTop, {0, -18}, {500, 76}, 60, TextFont::Display);
  MakeImage(panel, "img_video", "icon_video", kCenter, {0, 100}, {120, 120}).raycastTarget = false;
  Label& text = MakeLabel(panel, "txt_ads_prefs",
                          "Adverts keep the game free. Shall we show you adverts that match your interests, "
                          "or adverts picked at random?",
                          kCenter, {0, -30}, {760, 130}, 30, TextFont::Bold);
  text.color = Color::FromHex("#23304f");
  text.outlineWidth = 0;
  text.shadowOffset = {};

  Button& personal = MakeButton(panel, "btn_ads_personal", "button_green", "MY INTERESTS", kBottom, {-200, 50},
                                {340, 110}, 40);
  // The handlers hold a reference to ads, so it must live as long as these buttons.
  personal.onClick.Add([&ads] { ads.AcceptPersonalAdsButton(); });
  Button& random = MakeButton(panel, "btn_ads_random", "button_blue", "AT RANDOM", kBottom, {200, 50}, {340, 110}, 40);
  random.onClick.Add([&ads] { ads.AcceptRandomAdsButton(); });
  prefs.Hide();
  return prefs;
}
