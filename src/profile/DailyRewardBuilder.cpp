/*
 * Builds two parts of the menu: the daily calendar with its head card, and the video gift's button
 * with the canvas for flying coins. The builders create objects, connect taps and store pointers
 * in DailyController, Dailygift and Menu, but decide nothing about prizes. The day items are not
 * made at once: BuildDay is handed over as a template that the controller calls for each day.
 * Objects needed only in some states, such as the head card and the notices about videos, are
 * built and then hidden.
 */
#include "profile/DailyRewardBuilder.h"

#include <string>

#include "app/Menu.h"
#include "app/UIBuilder.h"
#include "profile/DailyController.h"
#include "profile/DailyLoginBonus.h"
#include "profile/Dailygift.h"

namespace {

using namespace ui;

constexpr Vec2 kDaySize{112, 150};
constexpr float kDayGap = 8;
constexpr int kDaysPerRow = 7;

Label& Title(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
             float fontSize, const char* colour = "#ffffff") {
  Label& l = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Display);
  l.color = Color::FromHex(colour);
  l.bestFit = true;
  l.outlineWidth = 2;
  l.outlineColor = {0, 0, 0, 0.7f};
  return l;
}

// One day of the calendar, placed by its index (the number of days already in the container).
DailyLoginBonus& BuildDay(GameObject& cont) {
  // The count is read before MakeButton adds this item to the container. The tenth day has index
  // 9: column 9 % 7 = 2 and row 9 / 7 = 1, so x is 2 * 120 = 240 and y is -158.
  const int i = cont.childCount();
  const Vec2 pos{float(i % kDaysPerRow) * (kDaySize.x + kDayGap), -float(i / kDaysPerRow) * (kDaySize.y + kDayGap)};
  Button& button = MakeButton(cont, "prf_dailyreward", "card", "", kTopLeft, pos, kDaySize);
  button.pressedScale = 0.94f;
  button.disabledColor = Color::White();  // claimed and coming days keep their own look
  GameObject& obj = button.gameObject();
  obj.GetComponent<Image>()->color = Color::FromHex("#8c9ab8");
  DailyLoginBonus& day = obj.AddComponent<DailyLoginBonus>();
  day.button = &button;
  day.spr_ok_daily = "card";
  day.txt_day = &Title(obj, "txt_day", "", kTop, {0, -6}, {104, 30}, 24);
  day.img_coin = &MakeImage(obj, "img_coin", "icon_coin", kCenter, {0, 14}, {70, 70});
  day.obj_head = &MakeImage(obj, "obj_head", "", kCenter, {0, 12}, {84, 84});
  // The question mark has to be the first child of obj_head, because DailyLoginBonus finds it with
  // GetChild(0).
  Title(day.obj_head->gameObject(), "txt_question", "?", kCenter, {0, 0}, {70, 70}, 60, "#ffd43b");
  day.obj_head->gameObject().Hide();
  day.txt_numbercoin_reward = &Title(obj, "txt_numbercoin_reward", "", kBottom, {0, 8}, {100, 30}, 26);
  day.obj_ok = &MakeImage(obj, "obj_ok", "icon_check", kBottomRight, {6, -6}, {50, 50}).gameObject();
  // Pictures lying on the item would take its taps, so all but the item's own image are switched
  // off. This must come after they are made.
  for (Image* img : obj.GetComponentsInChildren<Image>(true))
    if (img != obj.GetComponent<Image>()) img->raycastTarget = false;
  // The template receives only the container, so the controller is reached through its instance.
  // Claimed and coming items are not interactable, which leaves today's as the one that claims.
  button.onClick.Add([] { DailyController::instance->ButtonGetPrize(); });
  return day;
}

// The card that presents a head won, over the calendar.
void BuildHeadCard(GameObject& panel, DailyController& daily) {
  Image& backdrop = MakeBackground(panel, "obj_open_head", "");
  // Invisible at first but still a tap target, so it covers the calendar's controls as soon as the
  // layer is shown; waitOpenHead then fades it in to 0.85.
  backdrop.color = Color::Black().WithAlpha(0);
  backdrop.raycastTarget = true;
  GameObject& layer = backdrop.gameObject();
  daily.obj_open_head = &layer;
  daily.img_open_head_backdrop = &backdrop;

  Image& shine = MakeImage(layer, "eff_card_shine", "glow", kCenter, {0, 30}, {620, 620});
  shine.color = Color::FromHex("#ffd43bd0");
  shine.raycastTarget = false;
  daily.eff_card_shine = &shine.gameObject();
  Title(layer, "txt_new_head", "NEW HEAD!", kCenter, {0, 265}, {500, 80}, 70, "#ffd43b");

  // Picture, stars, name and power are children of the card, so they grow, turn and fly with it.
  // The shine and the OK button belong to the layer and keep their own timing.
  GameObject& card = MakeGroup(layer, "card_head", kCenter, {0, 30}, {260, 320});
  card.AddComponent<Image>().sprite = "card";
  daily.card_head = &card;
  daily.img_head = &MakeImage(card, "img_head", "", kTop, {0, -22}, {200, 200});
  daily.img_star = &MakeImage(card, "img_star", "star_0", kBottom, {0, 66}, {170, 34});
  daily.txt_name = &Title(card, "txt_name", "", kBottom, {0, 16}, {230, 46}, 36);
  daily.txt_power = &Title(card, "txt_power", "", kBottom, {0, -46}, {260, 40}, 32, "#9fd3ff");

  Button& ok = MakeButton(layer, "btn_card_ok", "button_green", "OK", kCenter, {0, -250}, {220, 74}, 40);
  ok.onClick.Add([&daily] { daily.ButtonOK(); });
  daily.btn_card_ok = &ok.gameObject();
  layer.Hide();
}

}  // namespace

void BuildDailyRewardPanel(Menu& menu, GameObject& coinTarget, GameObject& modeButtons) {
  // Below the start-up loading screen, above the menu and its coin panel.
  GameObject& canvas = MakeCanvas("CanvasDaily", 15);
  Image& dim = MakeBackground(canvas, "obj_daily_bonus", "");
  dim.color = Color::FromHex("#000000b0");
  dim.raycastTarget = true;  // the menu rests while the calendar is open
  GameObject& root = dim.gameObject();
  // The controller sits on the dimmed root itself, so when waitClosePanel hides its object the
  // whole calendar goes with it, rays and head card included.
  DailyController& daily = root.AddComponent<DailyController>();
  menu.obj_daily_bonus = &root;
  menu.btnMenu = &modeButtons;
  daily.btnMenu = &modeButtons;
  daily.obj_coin_taget = &coinTarget;

  for (auto [name, field, size] :
       {std::tuple{"raylight_1", &daily.raylight_1, 980.0f}, std::tuple{"raylight_2", &daily.raylight_2, 720.0f}}) {
    Image& ray = MakeImage(root, name, "light_rays", kCenter, {0, 0}, {size, size});
    ray.color = Color::FromHex("#ffd43b38");
    ray.raycastTarget = false;
    *field = &ray.gameObject();
  }

  GameObject& panel = MakeGroup(root, "pn_daily", kCenter, {0, -10}, {900, 600});
  panel.AddComponent<Image>().sprite = "panel";
  Title(panel, "txt_title", "DAILY REWARD", kTop, {0, -18}, {460, 74}, 64);

  GameObject& coins = MakeGroup(panel, "obj_money", kTopLeft, {40, -28}, {190, 52});
  Image& coinBack = coins.AddComponent<Image>();
  coinBack.sprite = "bar_back";
  daily.obj_coin_taget_2 = &MakeImage(coins, "icon_coin", "icon_coin", kLeft, {-12, 0}, {60, 60}).gameObject();
  Label& money = Title(coins, "txt_money_dailygift", "0", kLeft, {52, 0}, {130, 40}, 32, "#ffd43b");
  money.alignment = TextAnchor::MiddleLeft;
  menu.txt_money_dailygift = &money;

  // 7 * 112 + 6 * 8 = 832 wide, within the panel's 900; the two rows take 2 * 150 + 8 = 308.
  const float rowWidth = kDaysPerRow * kDaySize.x + (kDaysPerRow - 1) * kDayGap;
  // The container must start empty and hold only days, since BuildDay takes each place from the
  // child count.
  daily.cont = &MakeGroup(panel, "cont", kTop, {0, -132}, {rowWidth, 2 * kDaySize.y + kDayGap});
  daily.prf_dailyreward = BuildDay;

  Button& claim = MakeButton(panel, "btn_getprize", "button_green", "CLAIM", kBottom, {-140, 34}, {250, 80}, 40);
  claim.onClick.Add([&daily] { daily.ButtonGetPrize(); });
  daily.btn_getprize = &claim;
  // The double claim has a group of its own, which OnStart hides on head days; a claim hides only
  // the button inside it.
  GameObject& x2Group = MakeGroup(panel, "obj_getx2", kBottom, {140, 34}, {250, 80});
  daily.obj_getx2 = &x2Group;
  Button& x2 = MakeButton(x2Group, "btn_getprize_2", "button_orange", "  CLAIM x2", kCenter, {}, {250, 80}, 40);
  MakeImage(x2.gameObject(), "icon_video", "icon_video", kLeft, {-18, 0}, {70, 70}).raycastTarget = false;
  x2.onClick.Add([&daily] { daily.ButtonGetPrizeX2(); });
  daily.btn_getprize_2 = &x2;

  // At 122 from the bottom the notice clears the claim buttons, whose tops are at 34 + 80 = 114.
  Label& cantAds =
      Title(panel, "obj_cant_ads", "No video right now. Try again later!", kBottom, {0, 122}, {640, 36}, 28, "#ff8787");
  daily.obj_cant_ads = &cantAds.gameObject();
  cantAds.gameObject().Hide();

  BuildHeadCard(root, daily);
}

void BuildDailyGift(GameObject& parent, Vec2 anchor, Vec2 position) {
  // Flying coins pass over every panel of the menu.
  GameObject& layer = MakeCanvas("CanvasCoins", 30);
  Dailygift& gift = layer.AddComponent<Dailygift>();
  gift.obj_fly_layer = &layer;

  Button& button = MakeButton(parent, "btn_dailygift", "button_green", "", anchor, position, {300, 84});
  // The gift lives on the coin canvas, not under parent, so this reference needs that canvas to
  // last as long as the button.
  button.onClick.Add([&gift] { gift.ButtonDailyGift(); });
  gift.btn_dailygift = &button;
  gift.ani = &button.gameObject();
  MakeImage(button.gameObject(), "icon_video", "icon_video", kLeft, {10, 2}, {70, 70}).raycastTarget = false;
  Label& free = Title(button.gameObject(), "txt_free", "FREE", kLeft, {84, 0}, {90, 50}, 40);
  free.alignment = TextAnchor::MiddleLeft;
  MakeImage(button.gameObject(), "icon_coin", "icon_coin", kRight, {-92, 0}, {54, 54}).raycastTarget = false;
  gift.txt_coin_reward = &Title(button.gameObject(), "txt_coin_reward", "350", kRight, {-14, 0}, {84, 46}, 38);
  gift.txt_coin_reward->alignment = TextAnchor::MiddleLeft;

  // Why the offer is not the same at every visit.
  Label& grows = Title(parent, "txt_gift_grows", "Every video you watch adds 10 coins to the next one", anchor,
                       {position.x, position.y - 18}, {540, 26}, 20, "#23304f");
  grows.outlineWidth = 0;
  grows.shadowOffset = {};
  gift.txt_time_daily = &Title(parent, "txt_time_daily", "", anchor, {position.x, position.y + 90}, {300, 40}, 34);
  gift.txt_time_daily->gameObject().Hide();
  // It shares the exact place of txt_time_daily, so the two would overlap if shown together; both
  // start hidden.
  gift.txt_cantloadvideo = &Title(parent, "txt_cantloadvideo", "No video right now. Try again later!", anchor,
                                  {position.x, position.y + 90}, {520, 36}, 26, "#ff8787");
  gift.txt_cantloadvideo->gameObject().Hide();
}
