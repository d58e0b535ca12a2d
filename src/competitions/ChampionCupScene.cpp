// The scene "ChampionCup": the progress markers over a scrolling ladder of eight tie cards, the
// start, back and coin controls, the renew panel, the cup panel with its prize control, and the
// fireworks that go off over the cup.
#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/ScrollHint.h"
#include "app/UIBuilder.h"
#include "competitions/ChampionCup.h"
#include "match/BGScaler.h"
#include "platform/Rendering.h"

using namespace ui;

namespace {

constexpr Vec2 kCardSize{200, 430};
constexpr float kCardGap = 15;       // one card and its gap make one scroll step of the ladder
constexpr float kLadderPadding = 30;
constexpr float kViewHalfHeight = 5;

Label& Text(GameObject& parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size, float font,
            const char* colour = "#ffffff") {
  Label& l = MakeLabel(parent, name, text, kTop, at, size, font, TextFont::Display);
  l.color = Color::FromHex(colour);
  return l;
}

// One row of a card: a caption on the left, then the player's goals, a dash and the opponent's.
struct Row {
  Label &caption, &player, &dash, &ai;
};

Row ScoreRow(GameObject& card, const std::string& suffix, float y, const char* dash) {
  Label& caption = Text(card, "caption" + suffix, "", {-45, y}, {80, 36}, 24, "#ffd43b");
  caption.alignment = TextAnchor::MiddleLeft;
  Label& player = Text(card, "player" + suffix, "", {15, y}, {30, 36}, 30);
  Label& sep = Text(card, "dash" + suffix, dash, {40, y}, {20, 36}, 30);
  Label& ai = Text(card, "ai" + suffix, "", {65, y}, {30, 36}, 30);
  return {caption, player, sep, ai};
}

ChampionCup::Tie BuildCard(GameObject& list, int i) {
  ChampionCup::Tie t;
  GameObject& card = MakeGroup(list, "tie" + std::to_string(i), kCenter, {}, kCardSize);
  card.AddComponent<Image>().sprite = "card";
  // The tie's number at the top of the card's picture, clear of the opponent below it.
  Label& number = Text(card, "txt_tie", "TIE " + std::to_string(i + 1), {0, -20}, {180, 36}, 30);
  number.outlineWidth = 2.5f;
  number.outlineColor = Color::FromHex("#23304f");

  GameObject& opponent = MakeGroup(card, "listGameobjectAI", kTop, {0, -58}, {180, 190});
  t.body_AI = &MakeImage(opponent, "body_AI", "", kCenter, {0, -38}, {70, 86});
  t.shoe_AI = &MakeImage(opponent, "shoe_AI", "", kCenter, {-8, -88}, {50, 28});
  t.head_AI = &MakeImage(opponent, "head_AI", "", kCenter, {0, 36}, {120, 120});
  t.listGameobjectAI = &opponent;

  // First leg: the caption and both scores; a future tie's cover hides the row.
  Row first = ScoreRow(card, "_1", -268, "-");
  t.textLose1 = &first.caption;
  t.textScorePlayer_1 = &first.player;
  t.textScoreAI_1 = &first.ai;
  Row second = ScoreRow(card, "_2", -318, "");
  t.winOrLose = &second.caption;
  t.textScorePlayer_2 = &second.player;
  t.dauGach = &second.dash;
  t.textScoreAI_2 = &second.ai;
  Text(card, "txt_total", "TOTAL", {-45, -350}, {80, 36}, 24, "#9fe870").alignment = TextAnchor::MiddleLeft;
  t.textTotalPlayer = &Text(card, "textTotalPlayer", "", {15, -350}, {30, 36}, 32);
  t.textTotalAI = &Text(card, "textTotalAI", "", {65, -350}, {30, 36}, 32);

  Image& cover = MakeImage(card, "hidePlayer", "", kTop, {0, -58}, {172, 240});
  cover.color = Color::FromHex("#24365f");
  MakeLabel(cover.gameObject(), "txt_unknown", "?", kCenter, {}, {120, 140}, 120, TextFont::Display);
  t.hidePlayer = &cover.gameObject();
  return t;
}

// A panel over the screen with a title, a line and one control.
Button& BuildPanel(GameObject& canvas, const char* name, const char* title, const char* line, const char* icon,
                   const char* control, GameObject*& panelField) {
  Image& dim = MakeBackground(canvas, name, "");
  dim.color = Color::FromHex("#050a1f80");
  dim.raycastTarget = true;
  GameObject& frame = MakeGroup(dim.gameObject(), "Frame", kCenter, {0, -60}, {560, 380});
  MakeBackground(frame, "Back", "panel");
  Label& heading = MakeLabel(frame, "Title", title, kTop, {0, -14}, {500, 70}, 56, TextFont::Display);
  heading.color = Color::FromHex("#ffd43b");
  MakeImage(frame, "icon", icon, kCenter, {0, 40}, {130, 130}).raycastTarget = false;
  Label& text = MakeLabel(frame, "txt_line", line, kCenter, {0, -60}, {500, 50}, 28, TextFont::Bold);
  text.color = Color::FromHex("#23304f");
  text.shadowOffset = {};
  Button& button = MakeButton(frame, control, "button_green", title == std::string("CHAMPION!") ? "GET PRIZE" : "NEW CUP",
                              kBottom, {0, 30}, {260, 80}, 36);
  dim.gameObject().Hide();
  panelField = &dim.gameObject();
  return button;
}

GameObject& BuildFireworks() {
  GameObject& fx = CreateObject("effect_Fireword");
  const char* colours[] = {"#ffd43b", "#ff6b6b", "#4dabf7", "#69db7c", "#f783ac"};
  for (int i = 0; i < 5; ++i) {
    GameObject& burst = CreateObject("burst", &fx);
    burst.transform.localPosition = {float(i - 2) * 2.2f, float(i % 2) * 0.8f, 0};
    ParticleSystem& p = burst.AddComponent<ParticleSystem>();
    p.sprite = i % 2 ? "spark" : "confetti";
    p.startColor = Color::FromHex(colours[i]);
    p.loop = false;
    p.emissionRate = 0;
    p.burstCount = 40;
    p.coneAngle = 360;
    p.minSpeed = 1.5f;
    p.maxSpeed = 4;
    p.gravity = {0, -2};
    p.lifetime = 1.8f;
    p.startSize = 0.35f;
    p.endSize = 0.05f;
  }
  Destroy(&fx, 2.5f);
  return fx;
}

}  // namespace

void ChampionCup::BuildScene() {
  EnsureKeptObjects();
  GameObject& cameraObj = CreateObject("Main Camera");
  cameraObj.AddComponent<Camera>().orthographicSize = kViewHalfHeight;
  cameraObj.transform.localPosition = {0, 0, -10};
  // The background is drawn in the world so the fireworks can go off in front of it.
  GameObject& background = CreateObject("img_bg");
  SpriteRenderer& picture = background.AddComponent<SpriteRenderer>();
  picture.sprite = "menu_background";
  picture.sortingLayer = SortingLayer::Background;
  background.AddComponent<BGScaler>();

  GameObject& canvas = MakeCanvas("Canvas");
  ChampionCup& cup = canvas.AddComponent<ChampionCup>();

  Label& title = MakeLabel(canvas, "txt_title", "CHAMPION CUP", kTop, {0, -16}, {600, 80}, 64, TextFont::Display);
  title.color = Color::FromHex("#ffd43b");
  MakeIconButton(canvas, "btn_back", "button_round_blue", "icon_back", kTopLeft, {64, -56}, 84)
      .onClick.Add([&cup] { cup.ButtonBack(); });
  GameObject& money = MakeGroup(canvas, "money", kTopRight, {-150, -56}, {220, 70});
  MakeImage(money, "icon_coin", "icon_coin", kLeft, {30, 0}, {60, 60});
  Label& coins = MakeLabel(money, "txt_Money", "0", kLeft, {130, 0}, {140, 60}, 40, TextFont::Display);
  coins.alignment = TextAnchor::MiddleLeft;
  cup.txt_Money = &coins;

  cup.sp_target = {"icon_lock", "icon_check"};
  cup.sp_target_current = "icon_play";
  cup.sp_target_lost = "icon_close";
  for (int i = 0; i < kMarkers; ++i) {
    const float x = (float(i) - float(kMarkers - 1) / 2) * 64;
    cup.img_target[size_t(i)] = &MakeImage(canvas, "img_target" + std::to_string(i), "", kTop, {x, -118}, {44, 44});
  }

  // Narrower than a 4:3 screen, so its ends stay in view; the ties beyond are scrolled to.
  GameObject& ladder = MakeGroup(canvas, "ladder", kCenter, {0, -40}, {1060, 470});
  ScrollList& list = ladder.AddComponent<ScrollList>();
  list.axis = ScrollList::Axis::Horizontal;
  list.cellSize = kCardSize;
  list.spacing = {kCardGap, 0};
  list.padding = kLadderPadding;
  for (int i = 0; i < kTies; ++i) cup.ties[size_t(i)] = BuildCard(list.content(), i);
  cup.content = &list;
  ScrollHint::Add(list);

  Button& start = MakeButton(canvas, "btn_start", "button_green", "PLAY", kBottom, {0, 14}, {260, 76}, 40);
  start.onClick.Add([&cup] { cup.ButtonStart(); });
  cup.btnStart = &start.gameObject();

  BuildPanel(canvas, "panelRenew", "KNOCKED OUT", "Start again from the first tie.", "icon_cup", "btn_renew",
             cup.panelRenew)
      .onClick.Add([&cup] { cup.ButtonRenew(); });
  BuildPanel(canvas, "panelCup", "CHAMPION!", "You won all eight ties.", "icon_trophy", "btn_get_prize", cup.panelCup)
      .onClick.Add([&cup] { cup.ButtonGetPrize(); });
  cup.effect_Fireword = BuildFireworks;
  EscapeKey::Add(canvas, {"btn_back"});
}
