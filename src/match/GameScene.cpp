#include "match/GameScene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ads/InterstitialAdUnit.h"
#include "ads/NewAds.h"
#include "ads/RewardedAdUnit.h"
#include "app/EscapeKey.h"
#include "app/Settings.h"
#include "app/KeptObjects.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/UIBuilder.h"
#include "match/BGScaler.h"
#include "match/Ball.h"
#include "match/DestroyEffect.h"
#include "match/GameController.h"
#include "match/GetHead_Shoe.h"
#include "match/GoalEffect.h"
#include "match/OnlineMatchView.h"
#include "match/PlayerMarker.h"
#include "match/Pitch.h"
#include "match/UIManager.h"
#include "online/ConnectionLostNotice.h"
#include "online/ReadyTextMenuController.h"
#include "platform/Device.h"
#include "platform/Rendering.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "profile/StringUtils.h"
#include "sim/PitchGeometry.h"

void BuildGameScene() {
  EnsureKeptObjects();
  GameSceneParts parts;
  // Online the room server plays the match: the scene only shows it, as it shows a simulation.
  const bool online = Menu::mode == Menu::MODE::ONLINE_MODE;
  BuildPitch(parts);
  BuildHumanCharacter(parts);
  BuildOpponent(parts);
  BuildMatchHud(parts);
  {
    // The simulation moves the ball and the characters; the scene shows them.
    MatchPresenter& p = parts.controller->presenter;
    p.ball = parts.ball;
    // The config lists the left side first.
    const bool left = GameController::HumanOnLeft();
    p.characters = {left ? parts.humanRig : parts.opponentRig, left ? parts.opponentRig : parts.humanRig};
  }

  GameController& match = *parts.controller;
  match.player = parts.humanObject;
  match.playerController = parts.human;
  match.playerComputer = parts.opponentObject;
  match.secondController = parts.secondHuman;

  // Adverts: the pause and surrender interstitials, and the second network's units for the
  // save-me offer.
  NewAds::Create();
  GameObject& units = CreateObject("AdUnits");
  units.AddComponent<RewardedAdUnit>();
  units.AddComponent<InterstitialAdUnit>();
  GetHead_Shoe* dress = parts.canvas ? parts.canvas->GetComponent<GetHead_Shoe>() : nullptr;
  if (online) BuildOnlineView(parts, dress);
  if (dress && match.player && match.playerComputer && parts.secondHuman)
    PlayerMarker::AddForTwo(*match.player, *match.playerComputer, dress->nameTeamAI, dress->nameTeamPlayer);
  else if (dress && match.player && match.playerComputer) {
    const bool survival = Menu::mode == Menu::MODE::SIRVIVAL;  // survival names the sides on labels of its own
    PlayerMarker& marker = PlayerMarker::Add(*match.player, *match.playerComputer,
                                             survival ? dress->txt_nameTeam_left_survival : dress->nameTeamAI,
                                             survival ? dress->txt_nameTeam_right_survival : dress->nameTeamPlayer);
    // Online the room gives this player's side (the versus screen's draw does not).
    if (online && RoomController::currentPlayer) marker.onLeft = int(RoomController::currentPlayer->side) == 0;
  }
  // Desktop keys: Esc and P pause and resume.
  EscapeKey::Add(units, {"btn_settings_back", "btn_Resume", "btnSetting"}, {Key::Escape, Key::P}).padBack = false;
}

namespace {

using namespace pitch;

// Drawing order inside the layers of the match.
constexpr int kNetOrder = 10, kShadowOrder = 20;     // on the pitch layer
constexpr int kBallOrder = 50, kGoalFrameOrder = 80;  // on the characters' layer: the ball passes behind a post

SpriteRenderer& AddSprite(GameObject& obj, const std::string& art, int layer, int order, Vec2 size = {}) {
  SpriteRenderer& s = obj.AddComponent<SpriteRenderer>();
  s.sprite = art;
  s.sortingLayer = layer;
  s.sortingOrder = order;
  s.size = size;
  return s;
}

GameObject& Child(GameObject& parent, const std::string& name, Vec2 position, const std::string& tag = "Untagged") {
  GameObject& o = CreateObject(name, &parent);
  o.transform.localPosition = position;
  o.tag = tag;
  o.layer = parent.layer;
  return o;
}

// ---- Goals ----

// One goal, drawn as the left one (mouth facing +x at the goal object's origin, on the ground line);
// the right one is its mirror image. `heightScale` makes a goal taller or lower.
void BuildGoal(GameObject& parent, bool right, float heightScale) {
  GameObject& goal = CreateObject(right ? "RightGoal" : "LeftGoal", &parent);
  goal.layer = kLayerGoal;
  goal.transform.localPosition = {right ? kGoalMouthX : -kGoalMouthX, kGroundTop, 0};
  goal.transform.localScale = {right ? -1.0f : 1.0f, heightScale, 1};

  const float w = kGoalWidth, h = kGoalHeight;
  AddSprite(Child(goal, "goal_net", {-w / 2, h / 2}), "goal_net", SortingLayer::Pitch, kNetOrder, {w, h});
  AddSprite(Child(goal, "goal_frame", {-w / 2, h / 2}), "goal_frame", SortingLayer::Characters, kGoalFrameOrder,
            {w, h});
}

GameObject& BuildGoals(float leftHeight, float rightHeight) {
  GameObject& goals = CreateObject("Goals");
  BuildGoal(goals, false, leftHeight);
  BuildGoal(goals, true, rightHeight);
  return goals;
}

// Element 0 is the normal pair; the variants make the human's own goal taller and the other lower
// (element 1 for a human on the right, element 2 for a human on the left).
std::vector<Template> GoalTemplates() {
  constexpr float kTall = 1.12f, kLow = 0.88f;
  return {
      []() -> GameObject& { return BuildGoals(1, 1); },
      []() -> GameObject& { return BuildGoals(kLow, kTall); },
      []() -> GameObject& { return BuildGoals(kTall, kLow); },
  };
}

// ---- Obstacles ----

// Cones stand on the ground; the obstacle object itself is placed at (0, 0.5).
GameObject& BuildObstacle(const std::vector<sim::pitch::Cone>& cones) {
  GameObject& obs = CreateObject("Obstacle");
  obs.layer = kLayerObstacle;
  const Vec2 art = SpriteSize("obstacle");
  for (const sim::pitch::Cone& c : cones) {
    const float halfHeight = art.y * c.scale / 2;
    GameObject& cone = Child(obs, "cone", {c.x, kGroundTop - 0.5f + halfHeight});
    cone.transform.localScale = {c.scale, c.scale, 1};
    AddSprite(cone, "obstacle", SortingLayer::Characters, kBallOrder - 5);
  }
  return obs;
}

std::vector<Template> ObstacleTemplates() {
  std::vector<Template> out;
  for (int i = 0; i < sim::pitch::kObstacleLayouts; ++i)
    out.push_back([i]() -> GameObject& { return BuildObstacle(sim::pitch::ObstacleLayout(i)); });
  return out;
}

// ---- Effects ----

ParticleSystem& Burst(GameObject& parent, const std::string& name, const std::string& art, Color colour, int count,
                      float speed) {
  GameObject& o = Child(parent, name, {0, 0});
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.sprite = art;
  p.startColor = colour;
  p.loop = false;
  p.emissionRate = 0;
  p.burstCount = count;
  p.minSpeed = speed * 0.4f;
  p.maxSpeed = speed;
  p.coneAngle = 360;
  p.lifetime = 1.2f;
  return p;
}

GameObject& BuildGoalEffect() {
  GameObject& fx = CreateObject("Goal_Effect");
  fx.AddComponent<GoalEffect>();
  GameObject& text = Child(fx, "goal_text", {0, 0});
  AddSprite(text, "goal_text", SortingLayer::Effects, 50, {5.6f, 2.0f});
  ScaleFrom(text, {0.2f, 0.2f, 1}, 0.45f, {.ease = Ease::OutBack});
  FadeTo(text, 0, 0.5f, {.delay = 2.4f});

  const Color confetti[] = {Color::FromHex("#ffd43b"), Color::FromHex("#ff6b6b"), Color::FromHex("#4dabf7"),
                            Color::FromHex("#69db7c")};
  for (const Color& c : confetti) {
    ParticleSystem& p = Burst(fx, "confetti", "confetti", c, 30, 9);
    p.gravity = {0, -6};
    p.lifetime = 2.6f;
    p.startSize = p.endSize = 0.2f;
    p.emitRadius = 0.8f;
  }
  ParticleSystem& sparks = Burst(fx, "sparks", "spark", Color::FromHex("#fff3bf"), 24, 6);
  sparks.startSize = 0.45f;
  sparks.endSize = 0.05f;
  sparks.lifetime = 0.9f;
  return fx;
}

// A quick flash of sparks where a head meets the ball; its animation removes it when done.
GameObject& BuildHeaderEffect() {
  GameObject& fx = CreateObject("eff_head");
  DestroyEffect& end = fx.AddComponent<DestroyEffect>();
  GameObject& flash = Child(fx, "flash", {0, 0});
  SpriteRenderer& flashSprite = AddSprite(flash, "spark", SortingLayer::Effects, 10, {1.5f, 1.5f});
  flashSprite.color = Color::FromHex("#fff3a0");
  // Reduce motion keeps the sparks but not the bright flash.
  if (Settings::ReduceMotion()) flashSprite.color.a = 0;
  ScaleFrom(flash, {0.3f, 0.3f, 1}, 0.15f, {.ease = Ease::OutQuad});
  FadeTo(flash, 0, 0.35f, {.delay = 0.1f, .onComplete = [&end] { end.DestroyObj(); }});
  ParticleSystem& sparks = Burst(fx, "sparks", "spark", Color::FromHex("#ffd43b"), 12, 5);
  sparks.startSize = 0.4f;
  sparks.endSize = 0;
  sparks.lifetime = 0.4f;
  return fx;
}

// ---- Ball ----

void BuildTrail(GameObject& ball) {
  ParticleSystem& trail = Child(ball, "Trail", {0, 0}).AddComponent<ParticleSystem>();
  trail.sprite = "trail_dot";
  trail.startColor = Ball::kTrailColour;
  trail.emissionRate = 45;
  trail.lifetime = 0.3f;
  trail.minSpeed = trail.maxSpeed = 0;
  trail.startSize = kBallRadius * 1.6f;
  trail.endSize = 0.1f;
  trail.sortingLayer = SortingLayer::Characters;
  trail.sortingOrder = kBallOrder - 2;
}

void BuildFlame(GameObject& ball) {
  GameObject& flame = Child(ball, "Flame", {0, 0});
  SpriteRenderer& picture = AddSprite(flame, "flame", SortingLayer::Characters, kBallOrder - 1, {2.1f, 1.3f});
  picture.pivot = {0.84f, 0.5f};  // the fireball's head sits on the ball
  ParticleSystem& embers = flame.AddComponent<ParticleSystem>();
  embers.sprite = "trail_dot";
  embers.startColor = Color::FromHex("#ff922b");
  embers.emissionRate = 70;
  embers.lifetime = 0.4f;
  embers.direction = 180;  // behind the ball
  embers.coneAngle = 40;
  embers.minSpeed = 1;
  embers.maxSpeed = 3;
  embers.startSize = 0.35f;
  embers.endSize = 0.05f;
  embers.sortingLayer = SortingLayer::Characters;
  embers.sortingOrder = kBallOrder - 3;
  flame.Hide();
}

Ball& BuildBall(GameSceneParts& parts) {
  GameObject& obj = CreateObject("Ball");
  obj.tag = "Ball";
  obj.layer = kLayerBall;
  obj.transform.localPosition = kKickOffPoint;
  AddSprite(obj, "ball_0", SortingLayer::Characters, kBallOrder, {2 * kBallRadius, 2 * kBallRadius});
  BuildTrail(obj);  // child 0
  BuildFlame(obj);  // child 1

  Ball& ball = obj.AddComponent<Ball>();
  GameObject& shadow = CreateObject("BallShadow");
  // The ball scales it by about 0.09 when it rests on the ground.
  AddSprite(shadow, "shadow", SortingLayer::Pitch, kShadowOrder, {11.0f, 2.6f});
  shadow.transform.localPosition = {kKickOffPoint.x, kShadowY, 0};
  shadow.transform.localScale = {0, 0, 0};
  ball.shadow = &shadow;
  ball.Goal_Effect = BuildGoalEffect;
  GameObject& goalPos = CreateObject("goalPos");
  goalPos.transform.localPosition = kGoalEffectPoint;
  ball.goalPos = &goalPos;
  ball.eff_head = BuildHeaderEffect;

  parts.ball = &ball;
  parts.ballObject = &obj;
  return ball;
}

}  // namespace

void BuildField(GameSceneParts& parts) {
  GameObject& cameraObj = CreateObject("Main Camera");
  Camera& camera = cameraObj.AddComponent<Camera>();
  camera.orthographicSize = kCameraHalfHeight;
  camera.minWorldWidth = kMinWorldWidth;
  const float aspect = float(Device::screenWidth()) / float(std::max(1, Device::screenHeight()));
  const float centreY = CameraCentreY(camera.HalfHeight(aspect));
  cameraObj.transform.localPosition = {0, centreY, -10};
  parts.camera = &cameraObj;

  // The stadium picture behind everything, stretched over the whole view.
  GameObject& background = CreateObject("img_Stadium");
  background.transform.localPosition = {0, centreY, 0};
  const auto& stadiums = EnsureKeptObjects().sp_Stadiums;
  const size_t stadiumIndex = size_t(Prefs().GetInt(StringUtils::id_stadium, 0));
  SpriteRenderer& picture = AddSprite(background, stadiumIndex < stadiums.size() ? stadiums[stadiumIndex].art : "",
                                      SortingLayer::Background, 0);
  background.AddComponent<BGScaler>();
  parts.stadiumBackground = &picture;

  GameObject& stadium = CreateObject("Stadium");
  parts.stadium = &stadium;
  BuildGoals(1, 1).transform.SetParent(&stadium, false);
  BuildBall(parts);
}

void ShowGoalsAndObstacle(GameSceneParts& parts, int goalVariant, int obstacle) {
  if (goalVariant > 0 && goalVariant < 3 && parts.stadium) {
    const std::vector<Template> goals = GoalTemplates();
    parts.stadium->GetChild(0)->Hide();
    GameObject& goal = Spawn(goals[size_t(goalVariant)], parts.stadium->transform.position(), {}, parts.stadium);
    goal.transform.localScale = {1, 1, 1};
  }
  if (obstacle >= 0 && obstacle < sim::pitch::kObstacleLayouts)
    Spawn(ObstacleTemplates()[size_t(obstacle)], {0, 0.5f});
}

void BuildPitch(GameSceneParts& parts) {
  GameObject& controllerObj = CreateObject("GameController");
  GameController& match = controllerObj.AddComponent<GameController>();
  parts.controller = &match;

  BuildField(parts);
  match.stadium = parts.stadium;
  match.staticGoal = parts.stadium->GetChild(0);
  match.targetGoal = GoalTemplates();
  match.obsPlay = ObstacleTemplates();
  match.posCenter = kKickOffPoint;
  match.ball = parts.ballObject;
}

void BuildOnlineView(GameSceneParts& parts, GetHead_Shoe* dress) {
  GameController& match = *parts.controller;
  OnlineMatchView& view = match.gameObject().AddComponent<OnlineMatchView>();
  match.online = &view;
  view.controller = &match;
  view.human = parts.human;
  view.ownRig = parts.humanRig;
  view.spareRig = parts.opponentRig;
  view.ball = parts.ball;
  view.goalsLeft = match.text_GoalsLeft;
  view.goalsRight = match.text_GoalsRight;
  if (parts.ui) view.clock = parts.ui->timeText;
  if (dress) {
    view.nameLeft = dress->nameTeamAI;
    view.nameRight = dress->nameTeamPlayer;
    view.headLeft = dress->img_headLeft;
    view.headRight = dress->img_headRight;
  }
  // The room's stadium.
  const auto& stadiums = EnsureKeptObjects().sp_Stadiums;
  const size_t stadium = size_t(std::max(0, RoomController::EnsureInScene().GetStadiumID()));
  if (parts.stadiumBackground && stadium < stadiums.size()) parts.stadiumBackground->sprite = stadiums[stadium].art;
  // The ready texts and emoji: the picker and the players' bubbles.
  if (parts.canvas) {
    ReadyTextMenuController& chat = BuildReadyTextMenu(*parts.canvas);
    // A bubble shows on its sender's side; the golden-goal notice while the room waits for one.
    chat.sideOfPlayer = [](int player) -> std::optional<int> {
      const std::vector<NetworkPlayer> players = RoomController::EnsureInScene().GetNetworkPlayers();
      if (player < 0 || player >= int(players.size())) return std::nullopt;
      return int(players[size_t(player)].side);
    };
    chat.waitingForGoldenGoal = [] { return RoomController::EnsureInScene().IsWatingForGoldenGoal(); };
    // A pick goes to the room, which relays it to every player of the match, the sender included:
    // the sender's bubble shows when it comes back.
    chat.onSendText = [](int id) { RoomController::EnsureInScene().SendReadyTextMessage(id); };
    chat.onSendEmoji = [](int id) { RoomController::EnsureInScene().SendEmojiText(id); };
  }
  // The notice shown when another player leaves.
  if (parts.canvas) {
    Label& notice = ui::MakeLabel(*parts.canvas, "leaveText", "The other player left the match", ui::kCenter, {0, 120},
                              {760, 80}, 40, TextFont::Display);
    notice.color = Color::FromHex("#ffd43b");
    view.leaveText = &notice.gameObject();
    notice.gameObject().Hide();
    // And the one shown when the connection to the room server is lost.
    Label& lost = ui::MakeLabel(*parts.canvas, "connectionLost", ConnectionLostNotice::kText, ui::kCenter, {0, 120},
                                {760, 80}, 40, TextFont::Display);
    lost.color = Color::FromHex("#ffd43b");
    ConnectionLostNotice::Add(*parts.canvas, lost.gameObject(), [&view] { return view.OnConnectionLost(); });
  }
}
