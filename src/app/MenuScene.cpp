/*
 * Builds the main menu's widgets and hands them to the Menu component through its public pointers.
 * BuildMenuScene creates the component first, then calls one builder for each part of the screen;
 * buttons are wired to Menu's methods by lambdas that hold a reference to it. The order of the
 * calls matters, because later builders look up objects by name or read fields that earlier ones
 * set. Panels that open on demand are built once and hidden, and Menu shows them when needed.
 */
#include "app/MenuScene.h"

#include <iterator>
#include <string>

#include "ads/AdsPrefsPanelBuilder.h"
#include "ads/NewAds.h"
#include "app/EscapeKey.h"
#include "app/GameContent.h"
#include "app/KeptObjects.h"
#include "app/Menu.h"
#include "app/Policy.h"
#include "app/QuitApp.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "competitions/DailyChallenge.h"
#include "competitions/DailyChallengePanel.h"
#include "online/AuthManager.h"
#include "online/EmojiShopController.h"
#include "platform/GameBackend.h"
#include "platform/SceneManager.h"
#include "profile/AchievementPanelBuilder.h"
#include "profile/DailyRewardBuilder.h"
#include "profile/RosterBuilder.h"

namespace {

using namespace ui;

// The middle of the menu keeps one width, so it reads the same on wide and square screens.
constexpr float kContentWidth = 1100;

// Gives the menu's texts one look: display font, a colour, and bestFit so that a long text can
// shrink into its box.
Label& Caption(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
               Vec2 size, float fontSize, const char* colour = "#ffffff") {
  Label& l = MakeLabel(parent, name, text, anchor, pos, size, fontSize, TextFont::Display);
  l.color = Color::FromHex(colour);
  l.bestFit = true;
  return l;
}

Button& RoundButton(GameObject& parent, const std::string& name, const std::string& sprite, const std::string& icon,
                    Vec2 anchor, Vec2 pos, float size) {
  Button& b = MakeButton(parent, name, sprite, "", anchor, pos, {size, size});
  // The picture takes 62% of the button, about 33 units on one of 54, and ignores presses so they
  // reach the button. Its name matters: BuildTopBar finds the sound and music pictures as "icon".
  MakeImage(b.gameObject(), "icon", icon, kCenter, {0, 2}, {size * 0.62f, size * 0.62f}).raycastTarget = false;
  return b;
}

// Coins with the add-coins button, the level bar, the logo, and the small round buttons.
void BuildTopBar(GameObject& canvas, Menu& menu) {
  GameObject& bar = CreateObject("obj_top", &canvas);
  RectTransform& r = RectTransform::Of(bar);
  // The anchors span the whole top edge, so a sizeDelta width of 0 means full canvas width,
  // whatever the screen; only the height of 84 is fixed.
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.sizeDelta = {0, 84};
  Image& shade = bar.AddComponent<Image>();
  shade.color = Color::FromHex("#06122ab0");
  shade.raycastTarget = false;

  GameObject& money = MakeGroup(bar, "money", kLeft, {16, 0}, {214, 56});
  // Menu keeps the whole group and not just the number, so opening the achievement panel moves the
  // coin picture and the button along with the count.
  menu.money = &money;
  Image& coinBack = money.AddComponent<Image>();
  coinBack.sprite = "bar_back";
  MakeImage(money, "icon_coin", "icon_coin", kLeft, {-10, 0}, {64, 64}).raycastTarget = false;
  menu.textMoney = &Caption(money, "textMoney", "0", kLeft, {58, 0}, {104, 42}, 34, "#ffd43b");
  menu.textMoney->alignment = TextAnchor::MiddleLeft;
  Button& add = MakeButton(money, "btn_add_coins", "button_round_green", "+", kRight, {6, 0}, {50, 50}, 34);
  // Holding the menu by reference works because the component sits on the canvas that also carries
  // this button.
  add.onClick.Add([&menu] { menu.ButtonAddCoins(); });

  // Narrow enough to leave the logo room on a 4:3 screen.
  GameObject& level = MakeGroup(bar, "obj_level", kLeft, {240, 0}, {196, 56});
  Image& levelBack = MakeImage(level, "img_level_back", "bar_back", kLeft, {40, -8}, {150, 26});
  levelBack.preserveAspect = false;
  Image& fill = MakeImage(level, "img_level_user", "bar_fill", kLeft, {40, -8}, {150, 26});
  fill.preserveAspect = false;
  // UpdateLevelBar sets fillAmount between 0 and 1; the horizontal fill turns that into the bar's
  // visible length.
  fill.fillMethod = FillMethod::Horizontal;
  menu.img_level_user = &fill;
  Label& levelCaption = Caption(level, "txt_level_caption", "LEVEL", kLeft, {46, 16}, {120, 22}, 20, "#9fd3ff");
  levelCaption.alignment = TextAnchor::MiddleLeft;
  MakeImage(level, "img_level_badge", "icon_star", kLeft, {-8, 0}, {64, 64}).raycastTarget = false;
  menu.txt_level_user = &Caption(level, "txt_level_user", "1", kLeft, {8, -2}, {32, 28}, 24, "#5a3200");
  // Outline and shadow are taken off, as they would blur small dark digits.
  menu.txt_level_user->outlineWidth = 0;
  menu.txt_level_user->shadowOffset = {};

  MakeImage(bar, "img_logo", "logo", kTop, {0, -6}, {190, 72}).raycastTarget = false;

  // From the right edge: quit, policy, how to play, coin panel, music, sound.
  float x = -14;
  // Returns the current place and then steps 62 units left: -14, -76, -138 and so on. Buttons 54
  // wide so keep 8 units between them. The order of the calls is the order on screen, and a button
  // put in between shifts all that follow.
  auto next = [&x] { const float at = x; x -= 62; return Vec2{at, 0}; };
  Button& quit = RoundButton(bar, "btn_quit", "button_round_red", "icon_quit", kRight, next(), 54);
  // The component lives on the button's own object, so the reference in the lambda lasts as long
  // as the button that uses it.
  QuitApp& quitApp = quit.gameObject().AddComponent<QuitApp>();
  quit.onClick.Add([&quitApp] { quitApp.ButtonQuit(); });
  Button& link = RoundButton(bar, "btn_policy", "button_round_blue", "icon_policy", kRight, next(), 54);
  Policy& policy = link.gameObject().AddComponent<Policy>();
  policy.url = GameContent::Current().policy_url;
  link.onClick.Add([&policy] { policy.ButtonOpenLink(); });
  Button& help = RoundButton(bar, "btn_howtoplay", "button_round_blue", "icon_info", kRight, next(), 54);
  help.onClick.Add([] {
    Sounds().Play(Sounds().buttonClick);
    Scenes().Load("HowToPlay");
  });
  Button& shop = RoundButton(bar, "btn_shop", "button_round_yellow", "icon_shop", kRight, next(), 54);
  shop.onClick.Add([&menu] { menu.ButtonOpenShop(); });
  Button& music = RoundButton(bar, "btn_music", "button_round_green", "icon_music_on", kRight, next(), 54);
  music.onClick.Add([&menu] { menu.ButtonMusic(); });
  // Points at the picture inside the button, not at its round face, since that picture is what
  // Menu swaps between on and off.
  menu.musicImg = music.gameObject().Find("icon")->GetComponent<Image>();
  Button& sound = RoundButton(bar, "btn_sound", "button_round_green", "icon_sound_on", kRight, next(), 54);
  sound.onClick.Add([&menu] { menu.ButtonSound(); });
  menu.soundImg = sound.gameObject().Find("icon")->GetComponent<Image>();
  // These four names must be the sprites that the icons can show. ButtonMusic compares the current
  // picture with them to tell which way to switch, so a name that matches neither would leave the
  // music as it is.
  menu.soundSprite = "icon_sound_on";
  menu.muteSoundSprite = "icon_sound_off";
  menu.musicSprite = "icon_music_on";
  menu.muteMusicSprite = "icon_music_off";
  Button& achievements = RoundButton(bar, "btn_achievement", "button_round_yellow", "icon_trophy", kRight, next(), 54);
  // The builder gets the button as well as the menu, so the button's press is not wired here as
  // its neighbours' are.
  BuildAchievementPanel(menu, achievements);
  Button& settings = RoundButton(bar, "btn_settings", "button_round_blue", "icon_settings", kRight, next(), 54);
  settings.onClick.Add([] {
    Sounds().Play(Sounds().buttonClick);
    Scenes().Load("Settings");
  });
}

// The player's head on its body with a shoe, its name and star grade.
void BuildPlayerCard(GameObject& content, Menu& menu) {
  GameObject& card = MakeGroup(content, "pn_player", kLeft, {0, 0}, {300, 456});
  card.AddComponent<Image>().sprite = "panel";
  menu.name_player = &Caption(card, "name_player", "", kTop, {0, -16}, {250, 46}, 36);
  menu.img_star = &MakeImage(card, "img_star", "star_0", kTop, {0, -98}, {200, 40});
  Image& glow = MakeImage(card, "eff_player", "glow", kCenter, {0, -4}, {250, 250});
  glow.color = Color::FromHex("#ffd43bd0");
  glow.raycastTarget = false;
  menu.eff_player = &glow.gameObject();
  // Stays hidden behind the loading screen; Menu shows it when the bar is done, or at once when
  // the bar has already run. ShowPlayer then moves it to the head's position.
  glow.gameObject().Hide();
  menu.img_body = &MakeImage(card, "img_body", "body_01", kCenter, {0, -128}, {100, 125});
  menu.img_shoe = &MakeImage(card, "img_shoe", "shoe_0", kCenter, {30, -182}, {80, 44});
  menu.img_player = &MakeImage(card, "img_player", "head_01", kCenter, {0, -4}, {180, 180});
}

// Wins, draws, losses and the win rate.
void BuildRecord(GameObject& content, Menu& menu) {
  GameObject& record = MakeGroup(content, "pn_record", kBottomRight, {0, 0}, {400, 144});
  record.AddComponent<Image>().sprite = "panel_small";
  Caption(record, "txt_record", "RECORD", kTop, {0, -2}, {200, 30}, 26);
  // The last member is the address of a Menu field, which lets the loop below store each new value
  // label in the right field without a case for each column.
  struct Column {
    const char* title;
    const char* name;
    const char* colour;
    Label** label;
  };
  const Column columns[] = {{"WINS", "txt_win", "#2f9e44", &menu.txt_win},
                            {"DRAWS", "txt_draw", "#e67700", &menu.txt_draw},
                            {"LOSSES", "txt_lose", "#c92a2a", &menu.txt_lose},
                            {"WIN RATE", "txt_win_rate", "#1c7ed6", &menu.txt_win_rate}};
  for (int i = 0; i < 4; ++i) {
    // Gives -138, -46, 46 and 138, so the four columns lie evenly about the centre. Cells 88 wide
    // at a step of 92 leave 4 units between them.
    const float x = -138 + 92 * float(i);
    Label& title = Caption(record, std::string(columns[i].name) + "_title", columns[i].title, kCenter, {x, -2},
                           {88, 24}, 18, "#23304f");
    // The titles are dark on a light panel, so they go without outline and shadow.
    title.outlineWidth = 0;
    title.shadowOffset = {};
    Label& value = Caption(record, columns[i].name, "0", kCenter, {x, -34}, {88, 38}, 32, columns[i].colour);
    value.outlineColor = Color::White();
    *columns[i].label = &value;
  }
}

// One big button per mode: an icon over a coloured label. A mode whose first scene is still to
// come is greyed out and locked.
void BuildModeButtons(GameObject& canvas, Menu& menu) {
  GameObject& row = MakeGroup(canvas, "obj_modes", kBottom, {0, 12}, {kContentWidth, 156});
  // One row of the table describes a button completely; a new mode needs a row here, a method in
  // Menu and a scene in Menu::FirstScene.
  struct Mode {
    const char* name;
    const char* label;
    const char* sprite;
    const char* icon;
    Menu::MODE mode;
    void (Menu::*press)();
  };
  const Mode modes[] = {
      {"btn_worldcup", "WORLD CUP", "button_orange", "icon_worldcup", Menu::MODE::WORLDCUP, &Menu::ButtonWorldCup},
      {"btn_friendmatch", "FRIEND MATCH", "button_green", "icon_friend", Menu::MODE::FRIENDMATCH,
       &Menu::ButtonFriendMatch},
      {"btn_league", "LEAGUE", "button_blue", "icon_league", Menu::MODE::LEAGUE, &Menu::ButtonLeague},
      {"btn_survival", "SURVIVAL", "button_red", "icon_survival", Menu::MODE::SIRVIVAL, &Menu::ButtonSurvival},
      {"btn_training", "TRAINING", "button_yellow", "icon_training", Menu::MODE::TRAINING, &Menu::ButtonTraining},
      {"btn_online", "ONLINE", "button_purple", "icon_online", Menu::MODE::ONLINE_MODE, &Menu::ButtonOnline},
      {"btn_championcup", "CHAMPION CUP", "button_orange", "icon_cup", Menu::MODE::CHAMPION_CUP,
       &Menu::ButtonChampionCup},
  };
  constexpr int kCount = int(std::size(modes));
  for (int i = 0; i < kCount; ++i) {
    const Mode& m = modes[i];
    // Asked once, while the scene is being built, so a scene has to be registered before this
    // point for its button to be live.
    const bool ready = Menu::IsModeAvailable(m.mode);
    // Centres the row for any count: seven buttons run from -474 to 474 in steps of 158. With a
    // width of 150 the outer edges reach 549, just inside half of kContentWidth; an eighth button
    // would stick out.
    const float x = (float(i) - float(kCount - 1) / 2) * 158;
    Button& b = MakeButton(row, m.name, ready ? m.sprite : "button_grey", m.label, kBottom, {x, 0}, {150, 64}, 26);
    b.interactable = ready;
    b.disabledColor = Color::White();  // the grey picture and the lock say it already
    // Copies the method pointer into the lambda, because m refers to a local table that is gone
    // when the button is pressed.
    b.onClick.Add([&menu, press = m.press] { (menu.*press)(); });
    Image& icon = MakeImage(b.gameObject(), "icon", m.icon, kTop, {0, 90}, {96, 96});
    if (!ready) {
      icon.color = Color::White().WithAlpha(0.45f);
      MakeImage(b.gameObject(), "icon_lock", "icon_lock", kTopRight, {-10, 40}, {44, 44}).raycastTarget = false;
    }
  }
}

// The coin panel. Coin packs are sold by the shop of a later version; until then it shows the
// coins and how to earn more.
void BuildShop(Menu& menu) {
  GameObject& canvas = MakeCanvas("CanvasShop", 10);
  Image& dim = MakeBackground(canvas, "panelShop", "");
  dim.color = Color::FromHex("#000000a0");
  dim.raycastTarget = true;  // the menu below rests while the panel is open
  GameObject& shop = dim.gameObject();
  // Menu shows and hides the dimmed background itself, and the panel inside it goes along as its
  // child.
  menu.panelShop = &shop;
  // BuildMenuScene finds this group by the name "pn_shop" to add the chat shop's button, so the
  // two names must change together.
  GameObject& panel = MakeGroup(shop, "pn_shop", kCenter, {0, 0}, {600, 400});
  panel.AddComponent<Image>().sprite = "panel_small";
  Caption(panel, "txt_title", "SHOP", kTop, {0, -12}, {300, 60}, 52);
  MakeImage(panel, "icon_coin", "icon_coin", kCenter, {-70, 72}, {84, 84}).raycastTarget = false;
  Label& coins = Caption(panel, "txt_money_shop", "0", kCenter, {50, 72}, {160, 64}, 54, "#ffd43b");
  coins.alignment = TextAnchor::MiddleLeft;
  // From here on Menu::OnFrame keeps the count up to date, even while the panel is hidden.
  menu.txt_money_shop = &coins;
  Label& note = MakeLabel(panel, "txt_note", "Coin packs are coming soon.\nWin matches or watch a video for coins!",
                          kCenter, {0, 14}, {540, 56}, 21, TextFont::Bold);
  note.color = Color::FromHex("#23304f");
  note.shadowOffset = {};
  Button& close = RoundButton(panel, "btn_close_shop", "button_round_red", "icon_close", kTopRight, {18, 18}, 70);
  close.onClick.Add([&menu] { menu.ButtonCloseShop(); });
  BuildDailyGift(panel, kBottom, {0, 22});
  // Hidden once its content is in place; OpenShop brings it up.
  shop.Hide();
}

// The start-up loading screen: the logo and a bar with a ball riding it, then a short splash.
void BuildLoadingScreen(Menu& menu) {
  GameObject& canvas = MakeCanvas("CanvasLoading", 20);
  // Reads the first background name, so sp_BGMenu has to be filled before this builder runs.
  Image& back = MakeBackground(canvas, "panelLoadding", menu.sp_BGMenu[0]);
  back.raycastTarget = true;  // nothing of the menu can be pressed while it loads
  GameObject& panel = back.gameObject();
  menu.panelLoadding = &panel;
  Image& shade = MakeBackground(panel, "img_shade", "");
  shade.color = Color::FromHex("#06122a80");
  MakeImage(panel, "img_logo", "logo", kCenter, {0, 90}, {780, 260}).raycastTarget = false;

  constexpr float kBarWidth = 620;
  // Trough and bar share one place and size, so the empty part of the bar shows the trough.
  Image& trough = MakeImage(panel, "img_bar_back", "bar_back", kCenter, {0, -150}, {kBarWidth, 40});
  trough.preserveAspect = false;
  Image& bar = MakeImage(panel, "img_Loadding", "bar_fill", kCenter, {0, -150}, {kBarWidth, 40});
  bar.preserveAspect = false;
  bar.fillMethod = FillMethod::Horizontal;
  menu.img_Loadding = &bar;
  // Handing over the same constant that sizes the bar keeps the marker at the fill's edge: at a
  // fill of 1 it has travelled 620 units, the full width.
  menu.loadingBarWidth = kBarWidth;
  // The marker's resting place is the bar's left end; its local position moves it along.
  Image& marker = MakeImage(trough.gameObject(), "eff_loadding", "ball_0", kLeft, {-30, 0}, {60, 60});
  // The marker hangs on the trough, and its offset of -30 is half its width of 60, which puts its
  // centre on the bar's left end at a fill of 0.
  menu.eff_loadding = &marker.gameObject();
  Caption(panel, "txt_loading", "LOADING...", kCenter, {0, -210}, {400, 44}, 36);

  // Being a child of the loading panel, the splash appears only while that panel is open, so
  // waitStartLoading shows it before the panel is hidden.
  Image& splash = MakeBackground(panel, "panelLoadScene", "");
  splash.color = Color::FromHex("#06122ac0");
  MakeImage(splash.gameObject(), "img_glow", "glow", kCenter, {0, 0}, {700, 700}).raycastTarget = false;
  Caption(splash.gameObject(), "txt_ready", "LET'S PLAY!", kCenter, {0, 0}, {700, 140}, 120, "#ffd43b");
  menu.panelLoadScene = &splash.gameObject();
  splash.gameObject().Hide();
}

}  // namespace

void BuildMenuScene() {
  CreateKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  Menu& menu = canvas.AddComponent<Menu>();
  // Filled before anything reads it: the next line takes entry 2 and BuildLoadingScreen takes
  // entry 0. Menu uses the same positions, so the order of the names counts.
  menu.sp_BGMenu = {"stadium_4", "stadium_2", "menu_background"};
  menu.img_bg = &MakeBackground(canvas, "img_bg", menu.sp_BGMenu[2]);

  BuildTopBar(canvas, menu);
  // The player card, the heads and the upgrade panel are 300, 380 and 400 wide, 1080 of the 1100
  // units. On the right, 302 for the upgrades and 144 for the record fill 446 of the 456 in
  // height. Widening one means narrowing another.
  GameObject& content = MakeGroup(canvas, "obj_content", kCenter, {0, 40}, {kContentWidth, 456});
  BuildPlayerCard(content, menu);
  GameObject& heads = MakeGroup(content, "pn_heads", kCenter, {-45, 0}, {380, 456});
  heads.AddComponent<Image>().sprite = "panel";
  Caption(heads, "txt_heads", "HEADS", kTop, {0, -16}, {250, 46}, 36);
  BuildRoster(heads, kBottom, {0, 16}, {352, 344}, 3);
  BuildUpgradePanel(content, menu, kTopRight, {0, 0}, {400, 302});
  BuildRecord(content, menu);
  BuildModeButtons(canvas, menu);
  // Built before the daily reward panel, so its pointer to that panel is still open and is filled
  // in further down.
  DailyChallenge& challenge = BuildDailyChallengePanel(canvas, menu);
  BuildShop(menu);
  // The chat shop opens from the coin panel, between the coins and the daily gift.
  EmojiShopController& chatShop = BuildEmojiShop();
  // Needs BuildShop to have run, since it looks inside panelShop and uses the result without a
  // null test.
  Button& chatPacks = BuildEmojiShopEnterButton(*menu.panelShop->Find("pn_shop"), kCenter, {0, -58}, {250, 58}, chatShop);
  // Closes the coin panel directly and not through ButtonCloseShop, which would play a click of
  // its own.
  chatPacks.onClick.Add([&menu] { menu.panelShop->Hide(); });
  // Looks up the coin picture made by BuildTopBar and the row made by BuildModeButtons, so both
  // must exist by now under exactly these names.
  BuildDailyRewardPanel(menu, *menu.money->Find("icon_coin"), *canvas.Find("obj_modes"));
  // Has to follow the call above: menu.obj_daily_bonus is null until the reward panel is built,
  // and the pointer is copied here just once.
  challenge.obj_daily_bonus = menu.obj_daily_bonus;
  BuildLoadingScreen(menu);
  // Menu::OnStart opens this panel when the advert consent is missing, so the pointer must be set
  // before the menu starts.
  menu.panelAdsPrefs = &BuildAdsPrefsPanel(NewAds::Create());
  // The menu has no way back: Esc only closes what is open over it.
  EscapeKey::Add(canvas, {"btn_card_ok", "btn_close_shop", "obj_btn_cancel", "btn_close_achievement"});
  // Without a backend service no AuthManager is made in this scene, and the rest of the menu is
  // built just the same.
  if (GameBackendService()) {
    AuthManager& auth = CreateObject("AuthManager").AddComponent<AuthManager>();
    auth.titleID = GameBackendTitleId();
  }
}
