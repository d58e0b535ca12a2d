/*
 * Builds a showcase screen of the game's art and controls: a scrolling roster of heads on the
 * left, and balls, shoes, stadiums and sample widgets on the right. BuildScene fetches the
 * SelectTeam catalogue first, puts the Gallery component on the canvas, and has the helpers fill
 * both panels from the catalogue's lists. The helpers leave pointers to the label and the fill
 * samples in the component, which ButtonHead and OnFrame then update. Home and Esc both lead to
 * the menu.
 */
#include "app/Gallery.h"

#include <cmath>

#include "app/EscapeKey.h"
#include "app/GameContent.h"
#include "app/KeptObjects.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

static StaticReset resetGallery([] { Gallery::instance = nullptr; });

void Gallery::OnCreate() {
  if (!instance) instance = this;
}

void Gallery::OnDestroy() {
  // Only the gallery that holds the slot clears it, so destroying a second one leaves the first
  // reachable.
  if (instance == this) instance = nullptr;
}

void Gallery::ButtonHead(int headId) {
  // The catalogue is read through SelectTeam::Instance at the moment of the press, so it has to
  // exist for as long as the cards can be pressed.
  const SelectTeam& cat = *SelectTeam::Instance;
  // Head ids start at 1 and the lists at 0, so head 5 uses entry 4. An id must lie between 1 and
  // the number of heads, and the audio list needs an entry for each head.
  Sounds().PlayClip(Sounds().playerClick, cat.allPlayerAudios[size_t(headId - 1)]);
  if (txt_selected) txt_selected->text = GameContent::DisplayName(cat.AI_Head[size_t(headId - 1)].name);
}

void Gallery::OnFrame() {
  // The fill samples sweep round so every fill method is seen moving.
  fillTime_ += Time::deltaTime();
  // Maps the sine's -1 to 1 onto the 0 to 1 of a fill amount. A full sweep up and back takes 2π /
  // 1.5, about 4.2 s, starting from half full.
  const float f = 0.5f + 0.5f * std::sin(fillTime_ * 1.5f);
  if (img_fill_sample) img_fill_sample->fillAmount = f;
  if (img_bar_sample) img_bar_sample->fillAmount = f;
}

// ---- Scene ----

namespace {

using namespace ui;

void BuildHeadCard(GameObject& content, const SelectTeam& cat, int id, Gallery& gallery) {
  const Sprite& head = cat.AI_Head[size_t(id - 1)];
  Button& card = MakeButton(content, "Head" + std::to_string(id), "card", "", kCenter, {}, {136, 176});
  // The id is copied, since the loop that made the card moves on; the gallery is held by reference
  // and sits on the canvas above the cards.
  card.onClick.Add([&gallery, id] { gallery.ButtonHead(id); });
  GameObject& c = card.gameObject();
  // The card's art has a portrait window at the top and a name band at the bottom.
  MakeImage(c, "img_head", head.art, kTop, {0, -16}, {104, 104}).raycastTarget = false;
  // The frame is chosen by the head's id but the stars by its name, so reordering the heads
  // changes the first and not the second.
  MakeImage(c, "img_legend", cat.sp_Legend[size_t(GameContent::Tier(id))].art, kTop, {0, -11}, {114, 114})
      .raycastTarget = false;
  MakeImage(c, "img_star", cat.star[size_t(GameContent::StarGrade(head.name))].art, kBottom, {0, 48}, {96, 19})
      .raycastTarget = false;
  Label& name = MakeLabel(c, "txt_name", GameContent::DisplayName(head.name), kBottom, {0, 20}, {116, 22}, 16);
  name.bestFit = true;
}

// Here y is counted from the panel's top edge, negative downwards, as in the catalogue and control
// rows, so each section's offsets must follow on from the one above.
Label& SectionTitle(GameObject& panel, const std::string& text, float y) {
  Label& l = MakeLabel(panel, "title_" + text, text, kTopLeft, {24, y}, {300, 34}, 30, TextFont::Display);
  l.alignment = TextAnchor::MiddleLeft;
  l.color = Color::FromHex("#ffd43b");
  return l;
}

void BuildCatalogues(GameObject& panel, const SelectTeam& cat) {
  SectionTitle(panel, "BALLS", -16);
  // A step of 56 for pictures 50 wide leaves gaps of 6. The row does not wrap, so a longer list
  // runs on to the right.
  for (size_t i = 0; i < cat.sp_ball.size(); ++i)
    MakeImage(panel, "ball" + std::to_string(i), cat.sp_ball[i].art, kTopLeft, {24 + float(i) * 56, -56}, {50, 50});

  SectionTitle(panel, "SHOES", -116);
  for (size_t i = 0; i < cat.sp_shoe.size(); ++i)
    MakeImage(panel, "shoe" + std::to_string(i), cat.sp_shoe[i].art, kTopLeft, {24 + float(i) * 50, -158}, {46, 26});

  SectionTitle(panel, "STADIUMS", -196);
  for (size_t i = 0; i < cat.sp_Stadiums.size(); ++i) {
    // Three to a row: stadium 4 is in column 1 of row 1, at x = 24 + 150 = 174 and y = -236 - 104
    // = -340. The row number relies on integer division before the conversion to float.
    const float x = 24 + float(i % 3) * 150, y = -236 - float(i / 3) * 104;
    // Previews are a separate list read with the stadium's index, so it needs at least as many
    // entries as sp_Stadiums, in the same order.
    Image& thumb = MakeImage(panel, "stadium" + std::to_string(i), cat.stadiumPreviews[i], kTopLeft, {x, y}, {142, 80});
    thumb.preserveAspect = false;
    // The name starts 80 down, right under the picture. Picture and name take 100 of the row's
    // 104, which leaves 4 between rows.
    Label& name = MakeLabel(panel, "stadium_name" + std::to_string(i), cat.sp_Stadiums[i].name, kTopLeft,
                            {x, y - 80}, {142, 20}, 15);
    name.bestFit = true;
    name.color = Color::FromHex("#23304f");
    name.shadowOffset = {};
  }
}

void BuildControlSamples(GameObject& panel, Gallery& gallery) {
  SectionTitle(panel, "CONTROLS", -450);
  Button& play = MakeButton(panel, "btn_sample", "button_green", "PLAY", kTopLeft, {24, -486}, {150, 52});
  play.onClick.Add([] { Sounds().Play(Sounds().buttonClick); });
  Button& sound = MakeButton(panel, "btn_sound", "button_round_blue", "", kTopLeft, {186, -484}, {56, 56});
  MakeImage(sound.gameObject(), "icon", "icon_sound_on", kCenter, {}, {36, 36}).raycastTarget = false;

  MakeImage(panel, "item_frame", "item_frame", kTopLeft, {256, -482}, {60, 60});
  // Has the frame's exact position and size so that the two line up; the ice icon is inset by 10
  // on each side, 40 wide within 60. Moving one means moving all three.
  Image& fill = MakeImage(panel, "item_fill", "item_fill", kTopLeft, {256, -482}, {60, 60});
  fill.fillMethod = FillMethod::Radial360;
  gallery.img_fill_sample = &fill;
  MakeImage(panel, "icon_ice", "icon_ice", kTopLeft, {266, -492}, {40, 40}).raycastTarget = false;
  MakeImage(panel, "icon_coin", "icon_coin", kTopLeft, {330, -486}, {52, 52});
  MakeImage(panel, "icon_lock", "icon_lock", kTopLeft, {392, -486}, {52, 52});

  Image& barBack = MakeImage(panel, "bar_back", "bar_back", kTopLeft, {24, -552}, {220, 22});
  barBack.preserveAspect = false;
  Image& bar = MakeImage(panel, "bar_fill", "bar_fill", kTopLeft, {24, -552}, {220, 22});
  bar.preserveAspect = false;
  bar.fillMethod = FillMethod::Horizontal;
  // OnFrame animates the bar through this pointer, as it does the radial sample; without it the
  // bar would stand still.
  gallery.img_bar_sample = &bar;

  Image& fieldBack = MakeImage(panel, "input_sample", "", kTopLeft, {262, -544}, {180, 38});
  fieldBack.preserveAspect = false;
  fieldBack.color = {1, 1, 1, 0.92f};
  InputField& field = fieldBack.gameObject().AddComponent<InputField>();
  field.placeholderText = "Room code";
  field.characterLimit = 8;
  field.contentType = ContentType::IntegerNumber;
  gallery.input_sample = &field;
}

}  // namespace

void Gallery::BuildScene() {
  // Comes first because both panels are filled from this catalogue.
  const SelectTeam* cat = &EnsureKeptObjects();

  GameObject& canvas = MakeCanvas("Canvas");
  Gallery& gallery = canvas.AddComponent<Gallery>();
  MakeBackground(canvas, "img_bg", "menu_background");

  Label& title = MakeLabel(canvas, "txt_title", "GALLERY", kTop, {0, -14}, {600, 64}, 58, TextFont::Display);
  title.color = Color::FromHex("#ffffff");
  Label& selected = MakeLabel(canvas, "txt_selected", "Tap a head", kTopLeft, {32, -22}, {420, 44}, 30, TextFont::Display);
  selected.alignment = TextAnchor::MiddleLeft;
  gallery.txt_selected = &selected;
  Button& home = MakeButton(canvas, "btn_home", "button_round_blue", "", kTopRight, {-24, -12}, {60, 60});
  MakeImage(home.gameObject(), "icon", "icon_home", kCenter, {0, 2}, {38, 38}).raycastTarget = false;
  home.onClick.Add([] {
    Sounds().Play(Sounds().buttonClick);
    Scenes().Load("Menu");
  });

  // The roster: a scrolling grid of every head.
  GameObject& heads = MakeGroup(canvas, "pn_heads", kTopLeft, {20, -88}, {760, 612});
  heads.AddComponent<Image>().sprite = "panel";
  GameObject& listObj = CreateObject("list_heads", &heads);
  RectTransform::Of(listObj).Stretch(16, 26, 22, 14);  // inside the panel's rim
  listObj.AddComponent<Image>().color = Color::Clear();  // catches drags between the cards
  ScrollList& list = listObj.AddComponent<ScrollList>();
  list.cellSize = {136, 176};
  list.lineCount = 5;
  list.spacing = {10, 12};
  list.padding = 6;
  // Counts from 1 up to and including the size, because BuildHeadCard and ButtonHead take ids and
  // subtract 1 themselves.
  for (int id = 1; id <= int(cat->AI_Head.size()); ++id) BuildHeadCard(list.content(), *cat, id, gallery);

  GameObject& panel = MakeGroup(canvas, "pn_catalogues", kTopRight, {-20, -88}, {480, 612});
  panel.AddComponent<Image>().sprite = "panel";
  BuildCatalogues(panel, *cat);
  BuildControlSamples(panel, gallery);
  // Finds the button by name when Esc is pressed, so the text must match the name given to the
  // home button above; otherwise Esc would do nothing here.
  EscapeKey::Add(canvas, {"btn_home"});
}
