#include "match/OnlineMatchView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/FullTime.h"
#include "match/AutoPlayer.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/HelicopterController.h"
#include "match/Pitch.h"
#include "net/Schema.h"
#include "online/OnlineMenuController.h"
#include "online/ReadyTextMenuController.h"
#include "platform/RoomClient.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

static StaticReset resetOnlineMatchView([] { OnlineMatchView::instance = nullptr; });

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kOpeningSteps = 4 * sim::kStepsPerSecond;  // the ball is shown 4 s after the start
constexpr int kMatchSecondsAhead = 3600;  // the copy never ends before the room's match

// The clock in the number's default text form: whole seconds without a fraction.
std::string ClockText(float seconds) {
  if (seconds == std::floor(seconds)) return std::to_string(int(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(seconds));
  return text;
}

void SetPictures(CharacterRig& rig, const CharacterLook& look) {
  const std::pair<const char*, const std::string*> parts[] = {
      {"Root/Head", &look.head}, {"Root/Body", &look.body}, {"Root/Shoe", &look.shoe}};
  for (const auto& [path, art] : parts)
    if (GameObject* part = rig.root->Find(path))
      if (auto* picture = part->GetComponent<SpriteRenderer>()) picture->sprite = *art;
  if (GameObject* body = rig.root->Find("Root/Body"))
    if (auto* picture = body->GetComponent<SpriteRenderer>()) picture->color = look.kit;
}

}  // namespace

namespace {

// The synchronised record read by wire index, as the room declares its fields.
const net::StateValue* FieldOf(const SyncedRecord& r, int index) {
  const auto it = r.find(index);
  return it == r.end() ? nullptr : &it->second;
}
float NumberOf(const SyncedRecord& r, int index) {
  const net::StateValue* v = FieldOf(r, index);
  const float* f = v ? std::get_if<float>(&v->value) : nullptr;
  return f && std::isfinite(*f) ? *f : 0;
}
bool BooleanOf(const SyncedRecord& r, int index) {
  const net::StateValue* v = FieldOf(r, index);
  const bool* b = v ? std::get_if<bool>(&v->value) : nullptr;
  return b && *b;
}
const SyncedRecord* ChildOf(const SyncedRecord& r, int index) {
  const net::StateValue* v = FieldOf(r, index);
  const auto* child = v ? std::get_if<std::shared_ptr<SyncedRecord>>(&v->value) : nullptr;
  return child && *child ? child->get() : nullptr;
}
int Whole(float value) { return int(std::trunc(value)); }

}  // namespace

RoomSnapshot OnlineMatchView::Read(const SyncedRecord& room, int playerCount) {
  using namespace net::leaf;
  RoomSnapshot s;
  s.playerCount = std::clamp(playerCount, 0, int(s.players.size()));
  for (int i = 0; i < s.playerCount; ++i) {
    const SyncedRecord* n = ChildOf(room, i);  // leftPlayer, rightPlayer, leftPlayer1, rightPlayer1
    if (!n) continue;
    RoomSnapshot::Player& p = s.players[size_t(i)];
    const float head = NumberOf(*n, selected_head);
    const net::StateValue* name = FieldOf(*n, playerName);
    const std::string* text = name ? std::get_if<std::string>(&name->value) : nullptr;
    p.present = head >= 1 || (text && !text->empty());
    p.side = Whole(NumberOf(*n, side));
    p.head = std::clamp(Whole(head), 1, 46);
    p.big = BooleanOf(*n, isBig);
    // The room reports a character 0.5 above its feet (1.5 while big).
    p.x = NumberOf(*n, xPos);
    p.y = NumberOf(*n, yPos) - (p.big ? 1.5f : 0.5f);
    p.frozen = BooleanOf(*n, isFrozen);
    p.walkingLeft = BooleanOf(*n, isWalkingLeft);
    p.walkingRight = BooleanOf(*n, isWalkingRight);
    p.kicking = BooleanOf(*n, isShootingBall);
    p.canShootFire = BooleanOf(*n, canShootFire);
    p.usedIce = BooleanOf(*n, hasUsedIce);
    p.usedX2 = BooleanOf(*n, hasUsedX2);
  }
  if (const SyncedRecord* b = ChildOf(room, 4)) {
    s.ballX = NumberOf(*b, ballX);
    s.ballY = NumberOf(*b, ballY) + 0.3f;  // and the ball 0.3 below its centre
    s.ballRotation = NumberOf(*b, rotation);
    s.ballOnFire = BooleanOf(*b, isOnFire);
  }
  s.goalsLeft = Whole(NumberOf(room, goals_left));
  s.goalsRight = Whole(NumberOf(room, goals_right));
  s.secondsLeft = NumberOf(room, seconds_left);
  s.waitingForGoldenGoal = BooleanOf(room, waitingForGoldenGoal);
  return s;
}

// ---- Start ----

void OnlineMatchView::OnCreate() {
  if (!instance) instance = this;
  // The room's messages are this scene's from the frame it is let in: the versus screen has
  // stopped listening by then, and a leave delivered before this view starts still counts.
  RoomController::matchEvents = this;
  RoomController::readyTextEvents = this;
  FullTime::stakeRefunded = false;  // a new match, a new stake
}

void OnlineMatchView::OnDestroy() {
  if (instance == this) instance = nullptr;
  if (RoomController::matchEvents == this) RoomController::matchEvents = nullptr;
  if (RoomController::readyTextEvents == this) RoomController::readyTextEvents = nullptr;
}

void OnlineMatchView::OnStart() {
  RoomController& rooms = RoomController::EnsureInScene();
  playerCount_ = int(rooms.GetNetworkPlayers().size());
  const RoomSnapshot room = Read(rooms.GetState(), playerCount_);
  CreateCharacters(room);
  StartPrediction(room);
  lastNow_ = RoomClockSeconds();
  if (rooms.HasJoinedRoom()) {
    buffer_.Push(lastNow_, room);
    lastRead_ = room;
    haveRead_ = true;
  }
  // The room's ball picture.
  if (ball && SelectTeam::Instance) {
    const auto& balls = SelectTeam::Instance->sp_ball;
    const size_t index = size_t(std::max(0, rooms.GetBallID()));
    if (auto* picture = ball->gameObject().GetComponent<SpriteRenderer>(); picture && index < balls.size())
      picture->sprite = balls[index].art;
  }
  Draw(room, 0);
}

void OnlineMatchView::CreateCharacters(const RoomSnapshot& room) {
  const std::vector<NetworkPlayer> players = RoomController::EnsureInScene().GetNetworkPlayers();
  const int mine = RoomController::currentPlayer ? int(RoomController::currentPlayer->playerID) : -1;
  rigs_.assign(size_t(room.playerCount), CharacterRig{});
  looks_.assign(size_t(room.playerCount), CharacterLook{});
  names_.assign(size_t(room.playerCount), "");
  facingRight_.assign(size_t(room.playerCount), true);
  celebrate_.assign(size_t(room.playerCount), 0);
  header_.assign(size_t(room.playerCount), 0);
  FullTime::online_player_left_name.clear();
  FullTime::online_player_left_name1.clear();
  FullTime::online_player_right_name.clear();
  FullTime::online_player_right_name1.clear();
  if (spareRig.root) spareRig.root->Hide();
  if (spareRig.shadow) spareRig.shadow->Hide();
  bool ownUsed = false;
  for (int i = 0; i < room.playerCount; ++i) {
    const RoomSnapshot::Player& p = room.players[size_t(i)];
    if (!p.present) continue;
    const NetworkPlayer& n = players[size_t(i)];
    names_[size_t(i)] = n.playerName;
    facingRight_[size_t(i)] = p.side == 0;
    // The names and heads the results screen shows: the first of a side, then the second.
    std::string& first = p.side == 0 ? FullTime::online_player_left_name : FullTime::online_player_right_name;
    std::string& second = p.side == 0 ? FullTime::online_player_left_name1 : FullTime::online_player_right_name1;
    (first.empty() ? first : second) = n.playerName;
    (p.side == 0 ? FullTime::online_player_left_head : FullTime::online_player_right_head) = p.head;

    CharacterLook look = LookOfHead(p.head, i % 2);
    // Two of one head on opposite sides: the right side wears the second kit.
    for (int j = 0; j < room.playerCount; ++j)
      if (p.side == 1 && room.players[size_t(j)].present && room.players[size_t(j)].side == 0 &&
          room.players[size_t(j)].head == p.head)
        look.kit = kSecondKit;
    CharacterRig rig;
    if (int(n.playerID) == mine && !ownUsed && ownRig.root) {
      // The own player is the scene's person character, whose controls send its commands.
      rig = ownRig;
      ownUsed = true;
      own_ = i;
      if (human) human->isControllerPlayer = true;
    } else {
      rig = BuildCharacterRig("NetPlayer" + std::to_string(i), look);
    }
    SetPictures(rig, look);
    looks_[size_t(i)] = look;
    rig.root->transform.SetPosition({p.x, p.y, 0});
    rig.root->transform.localScale = {1.25f, 1.25f, 0};
    rigs_[size_t(i)] = rig;
    RoomController::playerObjects[size_t(i)] = rig.root;
  }
  // No seat of ours in the room (a spectator, or a test without one): the scene's person
  // character is not needed.
  if (!ownUsed) {
    if (ownRig.root) ownRig.root->Hide();
    if (ownRig.shadow) ownRig.shadow->Hide();
  }
  // The score board shows the first player of each side.
  for (int i = room.playerCount - 1; i >= 0; --i) {
    const RoomSnapshot::Player& p = room.players[size_t(i)];
    if (p.present) headArt_[p.side & 1] = LookOfHead(p.head, 0).head;
  }
}

void OnlineMatchView::StartPrediction(const RoomSnapshot& room) {
  if (own_ < 0) return;
  sim::MatchConfig config;
  const int head = room.players[size_t(own_)].head;
  SettingsStore& prefs = Prefs();
  const sim::HeadValues mine{prefs.GetFloat(StringUtils::Key(StringUtils::str_speed, head - 1)),
                             prefs.GetFloat(StringUtils::Key(StringUtils::str_shoot, head - 1)),
                             prefs.GetFloat(StringUtils::Key(StringUtils::str_jump, head - 1)),
                             prefs.GetFloat(StringUtils::Key(StringUtils::str_angle_shoot, head - 1))};
  for (int i = 0; i < room.playerCount; ++i) {
    const RoomSnapshot::Player& p = room.players[size_t(i)];
    sim::PlayerConfig pc;
    pc.side = i % 2 == 0 ? sim::Side::Left : sim::Side::Right;
    pc.head = p.head;
    pc.kind = sim::PlayerKind::Person;
    // The others' values are the server's; the copy only needs them to stand in the way.
    pc.values = mine;
    config.players.push_back(pc);
  }
  config.matchSeconds = kMatchSecondsAhead;
  if (config.Problem()) return;
  prediction_.emplace(config, own_);
}

// ---- Each frame ----

void OnlineMatchView::ReceiveState(double now) {
  if (!RoomController::instance || !RoomController::instance->HasJoinedRoom()) return;
  RoomController& rooms = *RoomController::instance;
  // Nothing new since the last frame: the room's update number says so without reading it.
  const uint32_t seq = RoomController::OneVSOneRoom ? RoomController::OneVSOneRoom->stateSeq() : 0;
  if (haveRead_ && seq != 0 && seq == lastSeq_) return;
  lastSeq_ = seq;
  RoomSnapshot s = Read(rooms.GetState(), playerCount_);
  // Only what changed is news: the room sends nothing while nothing moves.
  auto same = [](const RoomSnapshot& a, const RoomSnapshot& b) {
    if (a.ballX != b.ballX || a.ballY != b.ballY || a.ballRotation != b.ballRotation || a.ballOnFire != b.ballOnFire ||
        a.goalsLeft != b.goalsLeft || a.goalsRight != b.goalsRight || a.secondsLeft != b.secondsLeft ||
        a.waitingForGoldenGoal != b.waitingForGoldenGoal)
      return false;
    for (size_t i = 0; i < a.players.size(); ++i) {
      const RoomSnapshot::Player &p = a.players[i], &q = b.players[i];
      if (p.x != q.x || p.y != q.y || p.big != q.big || p.frozen != q.frozen || p.walkingLeft != q.walkingLeft ||
          p.walkingRight != q.walkingRight || p.canShootFire != q.canShootFire || p.kicking != q.kicking ||
          p.usedX2 != q.usedX2 || p.usedIce != q.usedIce)
        return false;
    }
    return true;
  };
  if (haveRead_ && same(s, lastRead_)) return;
  lastRead_ = s;
  haveRead_ = true;
  if (s.secondsLeft > 0) seenRunning_ = true;
  buffer_.Push(now, s, seq);
  if (prediction_) {
    double roundTrip = kServerLag;
    if (RoomController::OneVSOneRoom) roundTrip += RoomController::OneVSOneRoom->roundTripSeconds();
    float vx = 0, vy = 0;
    buffer_.BallVelocity(vx, vy);
    prediction_->Reconcile(s, roundTrip, vx, vy);
  }
}

void OnlineMatchView::OnFrame() {
  const double now = RoomClockSeconds();
  const double dt = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  ReceiveState(now);
  if (buffer_.empty()) return;
  if (!dressed_) {
    // The scene's dressing of its two characters has run by now: the room's heads go on top.
    dressed_ = true;
    labelsShown_ = false;  // and the room's names on the labels
    for (size_t i = 0; i < rigs_.size(); ++i)
      if (rigs_[i].root) SetPictures(rigs_[i], looks_[i]);
  }
  drawn_ = buffer_.Sample(now);
  Draw(drawn_, dt);
  if (!leaving_ && !finished_) CheckEnd(buffer_.newest());
}

void OnlineMatchView::Draw(const RoomSnapshot& room, double dt) {
  // A match state in the presenter's terms, from the room as drawn.
  sim::MatchState s;
  s.playerCount = int(rigs_.size());
  const sim::MatchState* copy = predictedState();
  for (int i = 0; i < s.playerCount; ++i) {
    const RoomSnapshot::Player& p = room.players[size_t(i)];
    sim::CharacterState& c = s.players[size_t(i)];
    if (p.walkingLeft) facingRight_[size_t(i)] = false;
    if (p.walkingRight) facingRight_[size_t(i)] = true;
    celebrate_[size_t(i)] = std::max(0.0f, celebrate_[size_t(i)] - float(dt));
    header_[size_t(i)] = std::max(0.0f, header_[size_t(i)] - float(dt));
    c.position = {p.x, p.y};
    c.facingRight = facingRight_[size_t(i)];
    c.walking = p.walkingLeft || p.walkingRight;
    c.frozen = p.frozen;
    c.big = p.big;
    c.scale = p.big ? kBigScale : kNormalScale;
    c.celebrate = celebrate_[size_t(i)] > 0;
    c.headShoot = header_[size_t(i)] > 0;
    // The own character where the copy has it, unless the room holds it (frozen).
    if (i == own_ && copy && prediction_ && !p.frozen) {
      const sim::CharacterState& mine = copy->players[size_t(i)];
      const sim::Vec2 feet = prediction_->DrawnFeet();
      c.position = feet;
      c.walking = mine.walking;
      if (mine.run != 0) facingRight_[size_t(i)] = c.facingRight = mine.run > 0;
      c.big = mine.big;  // the room's size, from its newest state
      c.scale = c.big ? kBigScale : kNormalScale;
    }
  }
  s.ball.position = {room.ballX, room.ballY};
  s.ball.rotation = room.ballRotation * kDegreesPerRadian;
  s.ball.onFire = room.ballOnFire;
  buffer_.BallVelocity(s.ball.velocity.x, s.ball.velocity.y);
  // The ball comes into view 4 s after the start, as the countdown ends.
  s.ball.inPlay = !copy || copy->step >= uint32_t(kOpeningSteps) || (seenRunning_ && room.secondsLeft < 89);
  s.score = {room.goalsLeft, room.goalsRight};
  s.secondsLeft = int(room.secondsLeft);

  MatchPresenter& presenter = controller->presenter;
  // Empty seats have no rig: the presenter gets only the seated ones, in order.
  sim::MatchState& shown = s;
  int seated = 0;
  for (int i = 0; i < s.playerCount; ++i)
    if (rigs_[size_t(i)].root) shown.players[size_t(seated++)] = s.players[size_t(i)];
  shown.playerCount = seated;
  // The presenter draws the seated players' rigs in player order; the scene gave it the offline
  // pair (the person's rig first when on the left), which is a different list even at one size.
  bool sameRigs = presenter.characters.size() == size_t(seated);
  for (int i = 0, k = 0; sameRigs && i < int(rigs_.size()); ++i)
    if (rigs_[size_t(i)].root) sameRigs = presenter.characters[size_t(k++)].root == rigs_[size_t(i)].root;
  if (!sameRigs) {
    presenter.characters.clear();
    for (const CharacterRig& rig : rigs_)
      if (rig.root) presenter.characters.push_back(rig);
  }
  presenter.Present(shown);
  // The x2 glow ends when the room says so.
  for (int i = 0, k = 0; i < int(rigs_.size()); ++i) {
    if (!rigs_[size_t(i)].root) continue;
    if (GameObject* glow = rigs_[size_t(i)].effX2; glow && !shown.players[size_t(k)].big && glow->activeSelf()) glow->Hide();
    ++k;
  }
  ShowLabels(room);
}

void OnlineMatchView::ShowLabels(const RoomSnapshot& room) {
  for (int side = 0; side < 2; ++side) {
    const int goals = side == 0 ? room.goalsLeft : room.goalsRight;
    if (goals > goalsSeen_[side])
      for (int i = 0; i < int(rigs_.size()); ++i)
        if (room.players[size_t(i)].present && room.players[size_t(i)].side == side) celebrate_[size_t(i)] = kCelebrateSeconds;
    goalsSeen_[side] = goals;
  }
  // The labels change only when what they show does.
  const int shown[3] = {room.goalsLeft, room.goalsRight, int(std::ceil(std::max(0.0f, room.secondsLeft)))};
  if (labelsShown_ && std::equal(shown, shown + 3, shownValues_) && room.secondsLeft == shownClock_) return;
  labelsShown_ = true;
  std::copy(shown, shown + 3, shownValues_);
  shownClock_ = room.secondsLeft;
  if (headLeft && !headArt_[0].empty()) headLeft->sprite = headArt_[0];
  if (headRight && !headArt_[1].empty()) headRight->sprite = headArt_[1];
  if (goalsLeft) goalsLeft->text = std::to_string(room.goalsLeft);
  if (goalsRight) goalsRight->text = std::to_string(room.goalsRight);
  if (clock) clock->text = ClockText(std::max(0.0f, room.secondsLeft));
  // Each side's label shows its players' names.
  std::string left, right;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!room.players[i].present || names_[i].empty()) continue;
    std::string& label = room.players[i].side == 0 ? left : right;
    label += (label.empty() ? "" : " & ") + names_[i];
  }
  if (nameLeft) nameLeft->text = left;
  if (nameRight) nameRight->text = right;
}

// ---- Each physics step: the own commands ----

void OnlineMatchView::OnPhysicsStep() {
  if (!prediction_ || leaving_ || finished_) return;
  const sim::MatchState& s = prediction_->state();
  if (human)
    if (AutoPlayer* pilot = human->gameObject().GetComponent<AutoPlayer>()) pilot->PressFor(s, own_);
  sim::PlayerCommand command = human ? human->TakeCommand() : sim::PlayerCommand{};
  // The room holds a frozen character whatever it is told; the copy does the same.
  const RoomSnapshot& newest = buffer_.empty() ? drawn_ : buffer_.newest();
  if (newest.players[size_t(own_)].frozen) command.run = 0;
  if (RoomController::instance)
    for (const std::string& message : commands_.For(command)) RoomController::instance->SendServerMessage(message);
  std::array<int8_t, 4> runs{};
  for (int i = 0; i < newest.playerCount && i < 4; ++i) {
    const RoomSnapshot::Player& p = newest.players[size_t(i)];
    runs[size_t(i)] = int8_t(p.walkingLeft ? -1 : p.walkingRight ? 1 : 0);
  }
  prediction_->Step(command, runs);
  for (const sim::MatchEvent& e : prediction_->state().events) {
    if (e.type == sim::EventType::Jump && e.player == own_) Sounds().Play(Sounds().jump);
    // The opening whistle, once, as the copy's opening ends with the room's.
    if (e.type == sim::EventType::Whistle && !whistled_) {
      whistled_ = true;
      Sounds().Play(Sounds().refereeStartGame);
    }
  }
  ShowOwnItems();
  controller->start_game = prediction_->state().started;
  controller->Scored = prediction_->state().goalPause;
}

// The own item buttons follow the room: a press hides its button, and it comes back when the
// room turned the item down (its states still show it unused a round trip later).
void OnlineMatchView::ShowOwnItems() {
  if (!controller || !controller->item) return;
  const ObjectRef& group = controller->item;
  for (LocalPrediction::Item item : {LocalPrediction::kX2, LocalPrediction::kIce}) {
    if (int(item) >= group->childCount()) continue;
    GameObject* button = group->GetChild(int(item));
    const bool left = prediction_->ItemLeft(item);
    if (button && button->activeSelf() != left) left ? button->Show() : button->Hide();
  }
}

// ---- The end ----

void OnlineMatchView::CheckEnd(const RoomSnapshot& newest) {
  if (!seenRunning_ || newest.secondsLeft > 0) return;
  const bool tournament = RoomController::isPlayingTournment;
  // A tournament match level at the end waits for its golden goal.
  if (tournament && newest.waitingForGoldenGoal) return;
  HandOver(newest);
}

void OnlineMatchView::HandOver(const RoomSnapshot& newest) {
  finished_ = true;
  controller->EndMatch = true;
  // The room's final score, from this player's side.
  const int side = own_ >= 0 ? newest.players[size_t(own_)].side : 0;
  GameController::goals = side == 0 ? newest.goalsLeft : newest.goalsRight;
  GameController::goalsConceded = side == 0 ? newest.goalsRight : newest.goalsLeft;
  RoomController& rooms = RoomController::EnsureInScene();
  if (!RoomController::isPlayingTournment) {
    Scenes().Load("FullTime");  // the results screen settles the stake from the room
    return;
  }
  OnlineMenuController::isReturningToTournment = true;
  const int winner = newest.goalsLeft > newest.goalsRight ? 0 : newest.goalsRight > newest.goalsLeft ? 1 : -1;
  if (winner >= 0)
    for (int i = 0; i < newest.playerCount; ++i)
      if (newest.players[size_t(i)].present && newest.players[size_t(i)].side == winner)
        rooms.SendTournamentServerMessage(
            "matchFinished", net::ToJson(RoomController::TournmentMatchResult{rooms.GetMatchNumber(), names_[size_t(i)]}));
  rooms.DisconnectTournmentStage();
  Scenes().Load("OnlineMode");
}

void OnlineMatchView::OnPlayerLeave(int roomCost) {
  if (leaving_ || finished_) return;
  leaving_ = true;
  if (leaveText) leaveText->Show();
  SettingsStore& prefs = Prefs();
  prefs.SetInt("money", prefs.GetInt("money", 0) + roomCost);  // the stake comes back
  FullTime::stakeRefunded = true;  // and only here
  StartSequence(LeaveAfterNotice());
}

void OnlineMatchView::OnPlayerTournmentLeave() {
  if (finished_) return;
  // An opponent who quits leaves this match room too, and its "player_left" (no stake in a
  // tournament's match) may have been heard first and started the way back: the fee still comes
  // back, once.
  RoomController::GiveTournmentFeeBack();
  OnlineMenuController::isReturningToTournment = false;
  if (leaving_) return;
  leaving_ = true;
  if (leaveText) leaveText->Show();
  StartSequence(LeaveAfterNotice());
}

bool OnlineMatchView::OnConnectionLost() {
  if (leaving_ || finished_) return false;
  leaving_ = true;  // no more commands, and no end of the match to wait for
  return true;
}

Sequence OnlineMatchView::LeaveAfterNotice() {
  co_await Wait(kLeaveNoticeSeconds);
  RoomController::EnsureInScene().Disconnect();
  Scenes().Load("Menu");
}

// ---- The room's broadcasts ----

void OnlineMatchView::OnShotBall(int i) {
  if (i < 0 || i >= int(rigs_.size()) || !rigs_[size_t(i)].root) return;
  if (Animator* a = rigs_[size_t(i)].animator) a->SetTrigger(Character2DController::shootTrigger);
  Sounds().Play(Sounds().ballKick);
  if (ball && ball->eff_head) Spawn(ball->eff_head, ball->transform().position());
}

void OnlineMatchView::OnHeadKick(int i) {
  if (i < 0 || i >= int(rigs_.size()) || !rigs_[size_t(i)].root) return;
  header_[size_t(i)] = kHeaderSeconds;
  Sounds().Play(Sounds().ballKick);
}

void OnlineMatchView::OnScoreGoal() {
  Sounds().Play(Sounds().goal1);
  Sounds().Play(Sounds().goal2);
  if (ball) ball->showGoalEffect();
}

void OnlineMatchView::OnSpawnHelicopter(int adID, int helicopterID) {
  HelicopterController::OnRoomSpawn(adID, helicopterID);
}

void OnlineMatchView::OnGetTextMessage(int sender, int messageID) {
  if (ReadyTextMenuController* menu = ReadyTextMenuController::instance)
    menu->OnGetTextMessage(std::to_string(sender), std::to_string(messageID));
}

void OnlineMatchView::OnGetEmojiMessage(int sender, int messageID) {
  if (ReadyTextMenuController* menu = ReadyTextMenuController::instance)
    menu->OnGetEmojiMessage(std::to_string(sender), std::to_string(messageID));
}
