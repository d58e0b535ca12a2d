#pragma once
// The game's one gateway to the room server: makes and joins rooms by name, keeps the joined match
// room and tournament room (process-wide, so they outlive every scene of an online match), sends
// every message the game sends, hands the server's messages to the lobby, the match and the ready
// texts, and answers questions about the rooms' synchronised state.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Payloads.h"
#include "platform/Json.h"
#include "platform/RoomClient.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

// One player of a match room, as the room's state or a "player_joined"/"assign_player" record
// gives it. playerObj is this client's own link to the character that shows the player.
struct NetworkPlayer {
  ObjectRef playerObj;
  bool isHost = false;
  float playerID = 0, selected_head = 0, side = 0, xPos = 0, yPos = 0;
  bool hasLoaded = false, hasUsedIce = false, hasUsedX2 = false, isFrozen = false, isBig = false,
       isWalkingLeft = false, isWalkingRight = false, isShootingBall = false, canShootFire = false;
  std::string playerName;

  static NetworkPlayer From(const net::PlayerRecord& record);
};

struct NetworkBall {
  float xPos = 0, yPos = 0, rotation = 0;
  bool isOnFire = false;
};

// What the match scene does with the match room's messages; the online match view installs one
// while it runs (RoomController::matchEvents).
class OnlineMatchEvents {
 public:
  virtual ~OnlineMatchEvents() = default;
  virtual void OnPlayerLeave(int roomCost) = 0;
  virtual void OnPlayerTournmentLeave() = 0;
  virtual void OnShotBall(int playerIndex) = 0;   // a valid index of GetNetworkPlayers()
  virtual void OnHeadKick(int playerIndex) = 0;
  virtual void OnScoreGoal() = 0;
  virtual void OnSpawnHelicopter(int adID, int helicopterID) = 0;
};

// What a screen between the lobby and the match (the set-up, the versus screen) does when a player
// leaves the filled room or the tournament (RoomController::roomLeaveEvents): the stake or the fee
// it has paid comes back.
class RoomLeaveEvents {
 public:
  virtual ~RoomLeaveEvents() = default;
  virtual void OnPlayerLeaveRoom(int roomCost) = 0;
  // A player left the running tournament (this screen's opponent or one of another match): the
  // tournament is over.
  virtual void OnPlayerTournmentLeave() = 0;
};

// What the ready-text menu does with the texts and emoji others send (RoomController::readyTextEvents).
class ReadyTextEvents {
 public:
  virtual ~ReadyTextEvents() = default;
  virtual void OnGetTextMessage(int sender, int messageID) = 0;
  virtual void OnGetEmojiMessage(int sender, int messageID) = 0;
};

class RoomController : public Component {
 public:
  enum class OnlineModes { OneVSOne = 0, TwoVSTwo = 1 };
  enum class RoomTypes { Private = 0, Public = 1 };
  enum class RoomState { WAITING_FOR_PLAYERS = 0, SETTING_UP = 1, PLAYING = 2 };
  enum class TournmentStage { STAGE1 = 0, STAGE2 = 1 };
  using TournmentMatchResult = net::TournmentMatchResult;
  using ReadyTextMessage = net::ReadyTextMessage;

  static inline RoomController* instance = nullptr;
  RoomClient* client = nullptr;  // set by NetworkManager
  static inline std::shared_ptr<Room> OneVSOneRoom;
  static inline std::shared_ptr<Room> TournmentRoom;
  OnlineModes selectedMode = OnlineModes::OneVSOne;
  bool isLoadingReady = false;
  static inline bool isPlayingTournment = false;
  std::string playerName = "player";
  static inline std::optional<NetworkPlayer> currentPlayer;
  // A joined room ended without this game leaving it: the connection to the room server was lost
  // (the server or the network went away). The online scenes then tell the player and go back to
  // the menu. Cleared by Disconnect() and by the next room joined.
  static inline bool connectionLost = false;
  // The fee of the tournament room joined has come back (GiveTournmentFeeBack).
  static inline bool tournmentFeeGivenBack = false;

  static inline OnlineMatchEvents* matchEvents = nullptr;
  static inline ReadyTextEvents* readyTextEvents = nullptr;
  static inline RoomLeaveEvents* roomLeaveEvents = nullptr;
  // The notice of the screens before the match when a player leaves the room.
  static inline const std::string kPlayerLeftText = "A player left the room";

  // Creates the controller and its network manager in the current scene unless one exists.
  static RoomController& EnsureInScene();

  static float DeviceDiagonalSizeInInches();
  // "1v1_" + amount and the like; the "tablet_" form above 6.5 inches.
  static std::string RoomName(std::string_view kind, int amount, float diagonalInches);
  // The join options of a match room, in their order on the wire.
  static OrderedJson MatchOptions(OnlineModes mode, RoomTypes type, const std::string& name, int amount);

  // Matchmaking; each answers later (HasJoinedRoom() turns true on success).
  void SetupRoom(RoomTypes type);
  void SetupPublicRoom();
  void SetupPrivateRoom();
  void Matchmake1v1(RoomTypes type);
  void Matchmake2v2(RoomTypes type);
  void JoinPrivateRoom(const std::string& id);
  void JoinTournmentRoom(int fee);
  void Disconnect();
  void DisconnectTournmentStage();
  // A player left the tournament, so it is over: its fee goes back to the coins, once per
  // tournament joined however many screens hear of it and however often (each player who leaves
  // afterwards is told to everyone again). Returns the coins given, 0 when given already or when
  // no tournament room is joined.
  static int GiveTournmentFeeBack();
  // What an online screen does once a notice that the room is gone (a player left, the connection
  // went) has shown for `seconds` of real time: leaves the room and loads the main menu.
  static constexpr float kGoneNoticeSeconds = 3;
  static Sequence LeaveForMenuAfter(float seconds = kGoneNoticeSeconds);

  // Senders (nothing is sent while no room of the kind is joined).
  void SendServerMessage(const std::string& message);
  void ToggleLoadingReady();
  void StartSetupGame();
  void StartGame();
  void SetStadium(int stadiumID);
  void SetBall(int ballID);
  void SetPlayerHead(int headID);
  void SendReadyTextMessage(int textID);
  void SendEmojiText(int emojiID);
  void SendAdCountMessage(int adcount);
  void SendHeliCountMessage(int heliCount);
  void SendTournamentServerMessage(const std::string& message);
  void SendTournamentServerMessage(const std::string& message, const std::string& data);

  // Queries of the match room.
  bool HasJoinedRoom() const;
  const SyncedRecord& GetState() const;
  std::string GetRoomID() const;
  int GetRoomState() const;
  bool IsReadyToStart() const;
  int GetRoomCost() const;
  std::vector<NetworkPlayer> GetNetworkPlayers() const;
  bool CheckClientsLoadingReady() const;
  NetworkBall GetBall() const;
  int GetBallID() const;
  int GetStadiumID() const;
  bool IsUsingTablet() const;
  int GetLeftGoals() const;
  int GetRightGoals() const;
  float GetGameTime() const;
  bool IsLeftSurrender() const;
  bool IsRightSurrender() const;
  bool IsWatingForGoldenGoal() const;
  bool IsPlayingTournment() const;
  int GetMatchNumber() const;

  // Queries of the tournament room.
  int GetTournmentFee() const;
  int GetTournmentStage() const;
  std::string GetFinalTournmentWinner() const;
  bool HasFinishedMatch1() const;
  bool HasFinishedMatch2() const;
  bool HasFinishedMatch3() const;
  std::array<std::string, 7> GetTournmentNames() const;
  bool CanPlayerReady() const;

  // The match room's handlers, registered on every match room entered.
  static void SetRoomCallbacks();
  // The tournament room's handlers, registered when it is joined.
  static void SetTournmentCallbacks();
  // The links to the characters that show the room's players, by player order (set by the match).
  static inline std::array<ObjectRef, 4> playerObjects{};

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void Matchmake(OnlineModes mode, RoomTypes type);
  static void OnTournamentMatchEntry(const MessagePayload& payload);
};
