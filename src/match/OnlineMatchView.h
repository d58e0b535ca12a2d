#pragma once
// The online match: the room server plays it, this scene shows it and sends the local player's
// commands. One character per room player; the others, the ball, the score and the clock are
// drawn from the room's states a little behind the newest (SnapshotBuffer), the own character
// from a copy of the match run ahead on this device (LocalPrediction), eased into the room's
// state. The room's messages (shots, headers, goals, a player who leaves) come through
// RoomController::matchEvents. The match ends by the room's clock: the results screen, or back
// to the tournament's bracket.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/CharacterRig.h"
#include "online/CommandMessages.h"
#include "online/LocalPrediction.h"
#include "online/RoomController.h"
#include "online/SnapshotBuffer.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "sim/MatchState.h"

class Ball;
class Character2DController;
class GameController;

class OnlineMatchView : public Component, public OnlineMatchEvents, public ReadyTextEvents {
 public:
  static inline OnlineMatchView* instance = nullptr;
  static constexpr float kNormalScale = 1.3f, kBigScale = 2.0f;  // the characters' drawn sizes
  static constexpr float kCelebrateSeconds = 2, kHeaderSeconds = 0.4f, kLeaveNoticeSeconds = 3;
  static constexpr float kServerLag = 0.03f;  // the room acts on a command at its next step and sends at 25 Hz

  // Set by the scene builder.
  GameController* controller = nullptr;
  Character2DController* human = nullptr;  // this device's controls; its rig shows the own player
  CharacterRig ownRig, spareRig;           // the scene's two characters; the spare one is hidden
  Ball* ball = nullptr;
  Label *goalsLeft = nullptr, *goalsRight = nullptr, *clock = nullptr, *nameLeft = nullptr, *nameRight = nullptr;
  Image *headLeft = nullptr, *headRight = nullptr;
  ObjectRef leaveText;

  // The room players' characters, by player order (empty seats have none).
  const std::vector<CharacterRig>& characters() const { return rigs_; }
  int ownIndex() const { return own_; }
  // The copy of the match that moves the own character (none before the start or without a seat).
  const sim::MatchState* predictedState() const { return prediction_ ? &prediction_->state() : nullptr; }
  const SnapshotBuffer& buffer() const { return buffer_; }
  // The room as drawn at the last frame.
  const RoomSnapshot& drawn() const { return drawn_; }
  bool finished() const { return finished_; }

  // Read from the match room's synchronised state (by the fields' wire indices) for a room of
  // `playerCount` players: places in drawing units, flags, score and clock.
  static RoomSnapshot Read(const SyncedRecord& room, int playerCount);

  // OnlineMatchEvents.
  void OnPlayerLeave(int roomCost) override;
  void OnPlayerTournmentLeave() override;
  void OnShotBall(int playerIndex) override;
  void OnHeadKick(int playerIndex) override;
  void OnScoreGoal() override;
  void OnSpawnHelicopter(int adID, int helicopterID) override;
  // The connection to the room went: the match stops here, with nothing counted or paid, as for
  // a player who leaves it (the server decides it for the other side). False when the match has
  // already ended or is being left.
  bool OnConnectionLost();
  // ReadyTextEvents: the texts and emoji the room relays go to the match's bubbles.
  void OnGetTextMessage(int sender, int messageID) override;
  void OnGetEmojiMessage(int sender, int messageID) override;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

  void CreateCharacters(const RoomSnapshot& room);
  void StartPrediction(const RoomSnapshot& room);
  void ReceiveState(double now);
  void Draw(const RoomSnapshot& s, double dt);
  void ShowLabels(const RoomSnapshot& s);
  void ShowOwnItems();
  void CheckEnd(const RoomSnapshot& newest);
  void HandOver(const RoomSnapshot& newest);
  Sequence LeaveAfterNotice();

  std::vector<CharacterRig> rigs_;
  std::vector<CharacterLook> looks_;
  std::string headArt_[2];  // the score board's head of each side
  bool dressed_ = false;
  std::vector<std::string> names_;
  std::vector<bool> facingRight_;
  std::vector<float> celebrate_, header_;
  int own_ = -1, playerCount_ = 0;
  SnapshotBuffer buffer_;
  std::optional<LocalPrediction> prediction_;
  CommandMessages commands_;
  RoomSnapshot drawn_, lastRead_;
  bool haveRead_ = false, seenRunning_ = false, finished_ = false, leaving_ = false, whistled_ = false;
  int goalsSeen_[2] = {0, 0};
  uint32_t lastSeq_ = 0;
  bool labelsShown_ = false;
  int shownValues_[3] = {};
  float shownClock_ = 0;
  bool onFire_ = false;
  double lastNow_ = 0;
};
