// The scene "League": the list of the five leagues, and the map of the chosen league's levels —
// a long strip of medals along a winding path that the player drags sideways.
#include <cmath>

#include "app/EscapeKey.h"
#include "app/KeptObjects.h"
#include "app/SelectTeam.h"
#include "app/UIBuilder.h"
#include "competitions/ButtonLeagueElement.h"
#include "competitions/LeagueController.h"
#include "competitions/LevelMapCamera.h"

namespace {

using namespace ui;

constexpr int kMapLevels = 20;  // the longest league
constexpr float kLevelSpacing = 190, kMapMargin = 160, kPathSwing = 150;
constexpr Vec2 kLevelSize{120, 135};
const Color kGold = Color::FromHex("#ffd43b");

// A league's control, in both lists: its first child is the lock shown while the league is closed.
Button& MakeLeagueButton(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                         Vec2 position, Vec2 size) {
  Button& button = MakeButton(parent, name, sprite, "", anchor, position, size);
  button.disabledColor = Color::White();  // a closed league shows its own grey tint
  Image& lock = MakeImage(button.gameObject(), "img_lock", "icon_lock", kCenter, {}, {size.x * 0.45f, size.x * 0.45f});
  lock.raycastTarget = false;
  lock.gameObject().Hide();
  return button;
}

// The list: one card per league with its tier's first head in the tier's frame. The card's control
// is a clear pane over it, so a closed league's grey tint shades the whole card.
void BuildLeagueList(GameObject& canvas, LeagueController& lc, const SelectTeam& cat) {
  // The whole screen, so the back control keeps to its corner on any shape of screen.
  GameObject& list = CreateObject("LeagueCanvas", &canvas);
  RectTransform::Of(list).Stretch();
  lc.LeagueCanvas = &list;
  Button& back = MakeIconButton(list, "btn_back_league", "button_round_blue", "icon_back", kTopLeft, {20, -14}, 76);
  back.onClick.Add([&lc] { lc.ButtonBackLeague(); });
  MakeLabel(list, "txt_title", "LEAGUES", kTop, {0, -18}, {560, 70}, 58, TextFont::Display);

  // Five cards across a 4:3 screen too.
  constexpr Vec2 kCard{204, 290};
  for (int b = 0; b < LeagueController::kLeagueCount; ++b) {
    const LeagueController::League& league = *LeagueController::Find(b);
    const Vec2 at{(float(b) - 2) * (kCard.x + 10), -30};
    Image& face = MakeImage(list, "pn_league" + std::to_string(b), "card", kCenter, at, kCard);
    face.raycastTarget = false;
    const Sprite& head = cat.AI_Head[size_t(league.opponents.front() - 1)];
    MakeImage(face.gameObject(), "img_head", head.art, kTop, {0, -34}, {130, 130}).raycastTarget = false;
    MakeImage(face.gameObject(), "img_frame", cat.sp_Legend[size_t(b)].art, kTop, {0, -14}, {170, 170})
        .raycastTarget = false;
    Label& title = MakeLabel(face.gameObject(), "txt_league", league.title, kBottom, {0, 62}, {kCard.x - 24, 64},
                             30, TextFont::Display);
    title.bestFit = true;
    title.wrap = false;
    const std::string range = std::to_string(league.numberOffset + 1) + " - " +
                              std::to_string(league.numberOffset + league.levels);
    // Inside the card's pill.
    Label& levels = MakeLabel(face.gameObject(), "txt_levels", "LEVELS " + range, kBottom, {0, 24},
                              {kCard.x - 64, 36}, 24, TextFont::Bold);
    levels.color = kGold;
    levels.bestFit = true;
    levels.wrap = false;

    // The pane has the card's shape, so a closed league's tint keeps the rounded corners.
    Button& pane = MakeLeagueButton(list, "btn_league" + std::to_string(b), "card", kCenter, at, kCard);
    Image& paneImage = *pane.gameObject().GetComponent<Image>();
    paneImage.color = {1, 1, 1, 0};
    paneImage.preserveAspect = face.preserveAspect;
    pane.onClick.Add([&lc, b] { lc.ButtonModeLeague(b); });
    lc.lst_btn_league.push_back(&pane);
  }
}

// A level medal, spawned under its anchor on the map.
GameObject& LevelButton() {
  GameObject& obj = CreateObject("btn_level");
  obj.tag = "ButtonSelectLeague";
  RectTransform::Of(obj).Place(kCenter, {}, kLevelSize);
  obj.AddComponent<Image>().preserveAspect = true;
  Button& button = obj.AddComponent<Button>();
  button.pressedScale = 0.92f;
  button.disabledColor = Color::White();  // a locked level shows its own picture
  ButtonLeagueElement& element = obj.AddComponent<ButtonLeagueElement>();
  element.txt_number_level =
      &MakeLabel(obj, "txt_number_level", "", kCenter, {0, -12}, {90, 60}, 44, TextFont::Display);
  button.onClick.Add([&element] { element.ButtonLeague(); });
  return obj;
}

// Where level i sits on the winding path (map units from the map's left end, y from its middle).
Vec2 LevelPoint(int i) {
  return {kMapMargin + kLevelSpacing * float(i), kPathSwing * std::sin(float(i) * 0.9f) - 20};
}

void BuildMap(GameObject& canvas, LeagueController& lc, const SelectTeam& cat) {
  GameObject& map = CreateObject("LevelsMap", &canvas);
  RectTransform::Of(map).Stretch();
  lc.LevelsMap = &map;

  GameObject& viewObj = CreateObject("main_camera", &map);
  RectTransform::Of(viewObj).Stretch();
  viewObj.AddComponent<Image>().color = {0, 0, 0, 0};  // catches drags between the medals
  ScrollList& view = viewObj.AddComponent<ScrollList>();
  view.axis = ScrollList::Axis::Horizontal;
  view.arrangement = ScrollList::Arrangement::Free;
  view.contentLength = 2 * kMapMargin + kLevelSpacing * float(kMapLevels - 1);
  LevelMapCamera& camera = viewObj.AddComponent<LevelMapCamera>();
  camera.view = &view;
  lc.main_camera = &camera;

  // The path: dots between one medal and the next, then the anchors on top.
  GameObject& content = view.content();
  for (int i = 0; i + 1 < kMapLevels; ++i)
    for (int d = 1; d < 6; ++d) {
      const Vec2 a = LevelPoint(i), b = LevelPoint(i + 1), t = a + (b - a) * (float(d) / 6);
      Image& dot = MakeImage(content, "dot", "trail_dot", kLeft, t, {24, 24});
      dot.color = {1, 0.9f, 0.5f, 0.9f};
      dot.raycastTarget = false;
    }
  for (int i = 0; i < kMapLevels; ++i)
    lc.level_points.push_back(&MakeGroup(content, "level_point" + std::to_string(i + 1), kLeft, LevelPoint(i), kLevelSize));
  lc.obj_level = LevelButton;
  lc.spr_level_lock = "level_lock";
  lc.spr_level_unlock = "level_unlock";
  lc.spr_level_complete = "level_complete";

  // Over the map: back to the list, the league's title and its badge.
  Button& back = MakeIconButton(map, "btn_back_map", "button_round_blue", "icon_back", kTopLeft, {20, -14}, 76);
  back.onClick.Add([&lc] { lc.ButtonBackFromMap(); });
  Label& title = MakeLabel(map, "txt_name_league", "", kTop, {0, -18}, {700, 70}, 58, TextFont::Display);
  title.color = kGold;
  lc.txt_name_league = &title;
  for (int b = 0; b < LeagueController::kLeagueCount; ++b) {
    Button& badge = MakeLeagueButton(map, "btn_map_league" + std::to_string(b), cat.sp_Legend[size_t(b)].art,
                                     kTopRight, {-20, -10}, {96, 96});
    const Sprite& head = cat.AI_Head[size_t(LeagueController::Find(b)->opponents.front() - 1)];
    MakeImage(badge.gameObject(), "img_head", head.art, kCenter, {0, -2}, {72, 72}).raycastTarget = false;
    badge.onClick.Add([&lc, b] { lc.ButtonModeLeague(b); });
    lc.lst_btn_league2.push_back(&badge);
  }
  map.Hide();
}

}  // namespace

void LeagueController::BuildScene() {
  const SelectTeam& cat = EnsureKeptObjects();
  GameObject& canvas = MakeCanvas("Canvas");
  LeagueController& lc = canvas.AddComponent<LeagueController>();
  MakeBackground(canvas, "img_bg", "menu_background");
  BuildLeagueList(canvas, lc, cat);
  BuildMap(canvas, lc, cat);
  EscapeKey::Add(canvas, {"btn_back_map", "btn_back_league"});
}
