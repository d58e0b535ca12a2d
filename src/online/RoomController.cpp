/*
 * Asks the room client for match and tournament rooms and keeps the joined ones in static
 * pointers, so both outlast the scene that asked. A join answers later through a callback, which
 * stores the room and then registers its message handlers. The handlers check each payload and
 * pass it to whichever of the lobby, match, ready-text and leave listeners is present at that
 * moment. The queries keep no copies: they read the room's synchronised state by field path on
 * every call. With no room joined, senders do nothing and queries return a neutral value.
 */
#include "online/RoomController.h"

#include <cmath>

#include "online/NetworkManager.h"
#include "online/OnlineMenuController.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/StringUtils.h"

namespace {

using SU = StringUtils;

constexpr float kLargeScreenInches = 6.5f;

// Puts the mutable statics of RoomController back to their declared starting values. A new static
// needs its own line here, or its value survives the reset. The rooms are only let go, with no
// Leave sent.
StaticReset resetRooms([] {
  RoomController::instance = nullptr;
  RoomController::OneVSOneRoom.reset();
  RoomController::TournmentRoom.reset();
  RoomController::isPlayingTournment = false;
  RoomController::currentPlayer.reset();
  RoomController::connectionLost = false;
  RoomController::playerObjects = {};
  RoomController::tournmentFeeGivenBack = false;
  RoomController::matchEvents = nullptr;
  RoomController::readyTextEvents = nullptr;
  RoomController::roomLeaveEvents = nullptr;
});

const net::Schema& MatchSchema() { return net::OneVSOneRoomStateSchema(); }
const net::Schema& TournamentSchema() { return net::TournmentRoomStateSchema(); }

// Paths may be dotted, as in "ball.xPos". With no match room a number reads as 0 and a flag as
// false, so the queries built on these two helpers need no room check of their own.
float MatchNumber(std::string_view path) {
  if (!RoomController::OneVSOneRoom) return 0;
  return net::NumberAt(RoomController::OneVSOneRoom->state(), MatchSchema(), path);
}
bool MatchBool(std::string_view path) {
  if (!RoomController::OneVSOneRoom) return false;
  return net::BooleanAt(RoomController::OneVSOneRoom->state(), MatchSchema(), path);
}
// Reads through TournmentRoom without testing it, unlike its neighbours, so the caller must test
// first. GiveTournmentFeeBack, GetTournmentFee and GetTournmentStage do.
float TournamentNumber(std::string_view path) {
  return net::NumberAt(RoomController::TournmentRoom->state(), TournamentSchema(), path);
}
bool TournamentBool(std::string_view path) {
  return RoomController::TournmentRoom && net::BooleanAt(RoomController::TournmentRoom->state(), TournamentSchema(), path);
}
std::string TournamentText(std::string_view path) {
  if (!RoomController::TournmentRoom) return {};
  return net::TextAt(RoomController::TournmentRoom->state(), TournamentSchema(), path);
}

// Whole numbers arrive as floats and are cut toward zero.
int Whole(float value) { return std::isfinite(value) ? int(std::trunc(value)) : 0; }

// Takes a snapshot of one player: "leftPlayer" reads "leftPlayer.isHost", "leftPlayer.side" and so
// on. playerObj stays unset here, because the server knows nothing of local objects;
// GetNetworkPlayers fills it in.
NetworkPlayer PlayerAt(const std::string& field) {
  NetworkPlayer p;
  const std::string at = field + ".";
  p.isHost = MatchBool(at + "isHost");
  p.playerID = MatchNumber(at + "playerID");
  p.selected_head = MatchNumber(at + "selected_head");
  p.side = MatchNumber(at + "side");
  p.xPos = MatchNumber(at + "xPos");
  p.yPos = MatchNumber(at + "yPos");
  p.hasLoaded = MatchBool(at + "hasLoaded");
  p.hasUsedIce = MatchBool(at + "hasUsedIce");
  p.hasUsedX2 = MatchBool(at + "hasUsedX2");
  p.isFrozen = MatchBool(at + "isFrozen");
  p.isBig = MatchBool(at + "isBig");
  p.isWalkingLeft = MatchBool(at + "isWalkingLeft");
  p.isWalkingRight = MatchBool(at + "isWalkingRight");
  p.isShootingBall = MatchBool(at + "isShootingBall");
  p.canShootFire = MatchBool(at + "canShootFire");
  if (RoomController::OneVSOneRoom)
    p.playerName = net::TextAt(RoomController::OneVSOneRoom->state(), MatchSchema(), at + "playerName");
  return p;
}

// A two-against-two room is known by its name ("2v2_…", "tablet_2v2_…").
bool IsTwoVsTwo(const Room& room) {
  std::string_view name = room.name();
  // Cuts the 7 characters of "tablet_", so "tablet_2v2_100" is tested as "2v2_100". Both prefixes
  // are the ones RoomName and Matchmake put together and must change along with them.
  if (name.starts_with("tablet_")) name.remove_prefix(7);
  return name.starts_with("2v2_");
}

// Both getters return null when the payload holds another type. The pointer looks into the payload
// itself, so it must not be kept after the handler returns.
const std::string* Text(const MessagePayload& payload) { return std::get_if<std::string>(&payload); }
const int* Int(const MessagePayload& payload) { return std::get_if<int>(&payload); }

// A decimal index as the ready-text records carry it; nullopt for anything else.
std::optional<int> Decimal(const std::string& text) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so the loop needs no overflow
  // check. Signs and spaces are refused, while leading zeros pass: "007" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    // "42" runs 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
    value = value * 10 + (ch - '0');
  }
  return value;
}

std::optional<int> PlayerIndex(const MessagePayload& payload) {
  const int* i = Int(payload);
  if (!i || !RoomController::instance) return std::nullopt;
  const int count = int(RoomController::instance->GetNetworkPlayers().size());
  if (*i < 0 || *i >= count) return std::nullopt;
  return *i;
}

std::optional<net::PlayerRecord> PlayerRecordOf(const MessagePayload& payload) {
  const std::string* text = Text(payload);
  if (!text) return std::nullopt;
  return net::ParsePlayerRecord(*text);
}

// Gives (sender, message id). Only the form is checked here; whether that player and that text
// exist is left to the receiver.
std::optional<std::pair<int, int>> ReadyTextOf(const MessagePayload& payload) {
  const std::string* text = Text(payload);
  if (!text) return std::nullopt;
  auto m = net::ParseReadyTextMessage(*text);
  if (!m) return std::nullopt;
  auto sender = Decimal(m->sender), id = Decimal(m->messageID);
  if (!sender || !id) return std::nullopt;
  return std::pair{*sender, *id};
}

// "A-H", two decimal whole numbers.
std::optional<std::pair<int, int>> HelicopterOf(const MessagePayload& payload) {
  const std::string* text = Text(payload);
  if (!text) return std::nullopt;
  // Splits at the first dash: "3-12" gives 3 and 12. "3-" leaves an empty second part and "3--1"
  // leaves "-1", and Decimal refuses both.
  const size_t dash = text->find('-');
  if (dash == std::string::npos) return std::nullopt;
  auto a = Decimal(text->substr(0, dash)), h = Decimal(text->substr(dash + 1));
  if (!a || !h) return std::nullopt;
  return std::pair{*a, *h};
}

// Stores a joined match room and registers its handlers; a refusal leaves it unset.
void OnMatchRoomJoined(std::shared_ptr<Room> room, std::optional<RoomError> error) {
  if (!room) {
    DebugLog("rooms: no match room (" + (error ? error->message : std::string("unknown")) + ")");
    return;
  }
  // The room is stored before SetRoomCallbacks runs, because that function registers on whatever
  // OneVSOneRoom holds.
  RoomController::OneVSOneRoom = std::move(room);
  RoomController::connectionLost = false;
  RoomController::SetRoomCallbacks();
}

}  // namespace

// Covers the same fields as PlayerAt, but from a message record instead of the room state; a new
// player field belongs in both. playerObj stays unset.
NetworkPlayer NetworkPlayer::From(const net::PlayerRecord& r) {
  NetworkPlayer p;
  p.isHost = r.isHost;
  p.playerID = r.playerID;
  p.selected_head = r.selected_head;
  p.side = r.side;
  p.xPos = r.xPos;
  p.yPos = r.yPos;
  p.hasLoaded = r.hasLoaded;
  p.hasUsedIce = r.hasUsedIce;
  p.hasUsedX2 = r.hasUsedX2;
  p.isFrozen = r.isFrozen;
  p.isBig = r.isBig;
  p.isWalkingLeft = r.isWalkingLeft;
  p.isWalkingRight = r.isWalkingRight;
  p.isShootingBall = r.isShootingBall;
  p.canShootFire = r.canShootFire;
  p.playerName = r.playerName;
  return p;
}

// ---- Set-up ----

void RoomController::OnCreate() {
  // The first controller wins. A second one does not replace it, and the test in OnDestroy keeps
  // that second one from clearing the pointer when it goes.
  if (!instance) instance = this;
}

void RoomController::OnStart() {
  if (NetworkManager::instance) NetworkManager::instance->InitializeClient();
}

void RoomController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

RoomController& RoomController::EnsureInScene() {
  if (instance) return *instance;
  GameObject& obj = CreateObject("RoomController");
  // The manager is added before the controller, whose OnStart looks for it to set up the client.
  obj.AddComponent<NetworkManager>();
  return obj.AddComponent<RoomController>();
}

// Pixels over dots per inch give each side in inches, and Pythagoras gives the diagonal: 1200 x
// 1600 pixels at 200 dpi is 6 x 8 inches, so 10.
float RoomController::DeviceDiagonalSizeInInches() {
  const float dpi = Device::dpi();
  const float w = float(Device::screenWidth()) / dpi, h = float(Device::screenHeight()) / dpi;
  return std::sqrt(w * w + h * h);
}

// RoomName("1v1", 100, 5.5) is "1v1_100"; with a diagonal of 10 it is "tablet_1v1_100". Exactly
// 6.5 inches still gets the plain form. Public matchmaking asks for a room by this name, so mode,
// stake and screen class together decide who can meet.
std::string RoomController::RoomName(std::string_view kind, int amount, float diagonalInches) {
  return std::string(diagonalInches > kLargeScreenInches ? "tablet_" : "") + std::string(kind) + "_" +
         std::to_string(amount);
}

// Flags are left out rather than sent as false: a public one-against-one match carries just "name"
// and "amount_coins". Insertion order is the order on the wire, so "is2v2" has to be added before
// "name".
OrderedJson RoomController::MatchOptions(OnlineModes mode, RoomTypes type, const std::string& name, int amount) {
  OrderedJson options = OrderedJson::object();
  if (mode == OnlineModes::TwoVSTwo) options["is2v2"] = true;
  options["name"] = name;
  options["amount_coins"] = amount;
  if (type == RoomTypes::Private) options["isPrivate"] = true;
  return options;
}

// ---- Matchmaking ----

void RoomController::SetupRoom(RoomTypes type) {
  if (type == RoomTypes::Public) SetupPublicRoom();
  else SetupPrivateRoom();
}

void RoomController::SetupPublicRoom() {
  if (selectedMode == OnlineModes::OneVSOne) Matchmake1v1(RoomTypes::Public);
  else Matchmake2v2(RoomTypes::Public);
}

void RoomController::SetupPrivateRoom() {
  if (selectedMode == OnlineModes::OneVSOne) Matchmake1v1(RoomTypes::Private);
  else Matchmake2v2(RoomTypes::Private);
}

void RoomController::Matchmake1v1(RoomTypes type) { Matchmake(OnlineModes::OneVSOne, type); }
void RoomController::Matchmake2v2(RoomTypes type) { Matchmake(OnlineModes::TwoVSTwo, type); }

void RoomController::Matchmake(OnlineModes mode, RoomTypes type) {
  if (!client) {
    DebugLog("rooms: no connection to matchmake with");
    return;
  }
  // The stake is the amount chosen in the lobby, and 0 when no lobby controller exists.
  const int amount = OnlineMenuController::instance ? OnlineMenuController::instance->selectedCoinAmount : 0;
  const std::string name =
      RoomName(mode == OnlineModes::OneVSOne ? "1v1" : "2v2", amount, DeviceDiagonalSizeInInches());
  const OrderedJson options = MatchOptions(mode, type, playerName, amount);
  // A private match gets a room of its own, which others enter by its id through JoinPrivateRoom.
  // A public one may land in a room that is already waiting.
  if (type == RoomTypes::Private) client->Create(name, options, OnMatchRoomJoined);
  else client->JoinOrCreate(name, options, OnMatchRoomJoined);
}

// Sends only the name: mode and stake were fixed by whoever created the room, and GetRoomCost
// reads the stake from its state after joining.
void RoomController::JoinPrivateRoom(const std::string& id) {
  if (!client) {
    DebugLog("rooms: no connection to join a room with");
    return;
  }
  OrderedJson options = OrderedJson::object();
  options["name"] = playerName;
  client->JoinById(id, options, OnMatchRoomJoined);
}

void RoomController::JoinTournmentRoom(int fee) {
  if (!client) {
    DebugLog("rooms: no connection to join a tournament with");
    return;
  }
  OrderedJson options = OrderedJson::object();
  options["name"] = playerName;
  options["fee"] = fee;
  // The callback captures nothing and touches only static state, so the answer may arrive after
  // this controller has been destroyed.
  client->JoinOrCreate(RoomName("tournment", fee, DeviceDiagonalSizeInInches()), options,
                       [](std::shared_ptr<Room> room, std::optional<RoomError> error) {
                         if (!room) {
                           DebugLog("rooms: no tournament room (" + (error ? error->message : std::string()) + ")");
                           return;
                         }
                         TournmentRoom = std::move(room);
                         connectionLost = false;
                         tournmentFeeGivenBack = false;  // a new tournament, a new fee
                         SetTournmentCallbacks();
                         isPlayingTournment = true;
                       });
}

// Moves the player into the next tournament match: the server sends a seat reservation as JSON
// text, the current match room is left, and the seat is taken up. The tournament room stays joined
// throughout.
void RoomController::OnTournamentMatchEntry(const MessagePayload& payload) {
  const std::string* text = Text(payload);
  if (!text) return;
  // Parsing reports failure as a discarded value instead of throwing. The check comes before
  // anything is left, so a malformed record does not cost the player the current match.
  const OrderedJson reservation = OrderedJson::parse(*text, nullptr, false);
  if (reservation.is_discarded() || !reservation.is_object()) {
    DebugLog("rooms: a tournament seat that is not a JSON record; ignored");
    return;
  }
  // The old match room must go first, since the new one takes its place in OneVSOneRoom. The
  // second branch does the same work when no controller is alive.
  if (instance) instance->DisconnectTournmentStage();
  else if (OneVSOneRoom) {
    OneVSOneRoom->Leave(true);
    OneVSOneRoom.reset();
  }
  RoomClient* c = instance ? instance->client : NetworkManager::connection();
  if (!c) return;
  c->ConsumeSeatReservation(reservation, OnMatchRoomJoined);
}

// Leaves both rooms, then renews the client. Each pointer is emptied after its Leave, so a leave
// notice that arrives later finds no stored room and is not taken for a lost connection.
void RoomController::Disconnect() {
  if (OneVSOneRoom) {
    OneVSOneRoom->Leave(true);
    OneVSOneRoom.reset();
  }
  if (TournmentRoom) {
    TournmentRoom->Leave(true);
    TournmentRoom.reset();
  }
  NetworkManager::ReinitializeClient();
  isPlayingTournment = false;
  // Cleared last, so that a leave notice delivered during the calls above cannot leave the flag
  // set.
  connectionLost = false;
}

Sequence RoomController::LeaveForMenuAfter(float seconds) {
  co_await WaitRealtime(seconds);
  // The rooms are static and would outlive the scene change, so they are left before the menu
  // loads. EnsureInScene supplies a controller if none is there after the wait.
  EnsureInScene().Disconnect();
  Scenes().Load("Menu");  // and whatever was loading in the background with it
}

// The fee is read from the tournament room's state, so this must run before Disconnect drops the
// room; afterwards it returns 0.
int RoomController::GiveTournmentFeeBack() {
  if (!TournmentRoom || tournmentFeeGivenBack) return 0;
  tournmentFeeGivenBack = true;
  const int fee = Whole(TournamentNumber("fee"));
  Coins::Add(fee);
  return fee;
}

// Leaves only the match room; the tournament room and isPlayingTournment are untouched, so the
// player stays in the tournament between matches.
void RoomController::DisconnectTournmentStage() {
  if (!OneVSOneRoom) return;
  OneVSOneRoom->Leave(true);
  OneVSOneRoom.reset();
}

// ---- Handlers ----

void RoomController::SetTournmentCallbacks() {
  if (!TournmentRoom) return;
  // The server never ends a tournament room on its own: one that ends while still joined went
  // with the connection.
  TournmentRoom->OnLeave([joined = std::weak_ptr<Room>(TournmentRoom)](int) {
    // Acts only if the room that ended is still the stored one; a room already left or replaced is
    // ignored. The handler holds it weakly, because a shared pointer inside the room's own handler
    // would keep the room alive.
    if (TournmentRoom && TournmentRoom == joined.lock()) {
      TournmentRoom.reset();
      isPlayingTournment = false;
      connectionLost = true;
      DebugLog("rooms: the tournament room was lost with the connection");
    }
  });
  TournmentRoom->OnMessage("tournament_match_entry", OnTournamentMatchEntry);
  TournmentRoom->OnMessage("player_left_tournment", [](const MessagePayload&) {
    if (OnlineMenuController::instance) OnlineMenuController::instance->OnPLayerLeaveTournment();
    if (roomLeaveEvents) roomLeaveEvents->OnPlayerTournmentLeave();
    if (matchEvents) matchEvents->OnPlayerTournmentLeave();
  });
}

// The handlers look up their listeners when a message arrives, so scenes can come and go without
// registering again, and a message with no listener is dropped. The listener pointers are not
// owned: whoever installs one must clear it before that object is destroyed.
void RoomController::SetRoomCallbacks() {
  if (!OneVSOneRoom) return;
  Room& room = *OneVSOneRoom;
  // The server ends a seat only when asked to, so a room that ends while still joined (not left
  // by this game) went with the connection.
  room.OnLeave([joined = std::weak_ptr<Room>(OneVSOneRoom)](int) {
    if (OneVSOneRoom && OneVSOneRoom == joined.lock()) {
      OneVSOneRoom.reset();
      connectionLost = true;
      DebugLog("rooms: the match room was lost with the connection");
    }
  });
  room.OnMessage("player_left", [](const MessagePayload&) {
    // Read before any listener runs: if one of them leaves the room, the stake would read as 0 for
    // the next. The direct read gives the same number when no controller exists.
    const int cost = instance ? instance->GetRoomCost() : Whole(MatchNumber("amount_coins"));
    if (OnlineMenuController::instance) OnlineMenuController::instance->OnPlayerLeaveRoom(cost);
    if (roomLeaveEvents) roomLeaveEvents->OnPlayerLeaveRoom(cost);
    if (matchEvents) matchEvents->OnPlayerLeave(cost);
  });
  room.OnMessage("player_joined", [](const MessagePayload& payload) {
    auto record = PlayerRecordOf(payload);
    if (!record) return;
    if (OnlineMenuController::instance) OnlineMenuController::instance->OnPlayerJoin(NetworkPlayer::From(*record));
  });
  room.OnMessage("assign_player", [](const MessagePayload& payload) {
    auto record = PlayerRecordOf(payload);
    if (!record) return;
    if (OnlineMenuController::instance) OnlineMenuController::instance->OnPlayerJoin(NetworkPlayer::From(*record));
    // Remembers which player this client is; CanPlayerReady relies on it. It is set after the
    // lobby has been told, so during OnPlayerJoin currentPlayer still holds its previous value.
    currentPlayer = NetworkPlayer::From(*record);
  });
  room.OnMessage("message_broadcast", [](const MessagePayload& payload) {
    auto m = ReadyTextOf(payload);
    if (m && readyTextEvents) readyTextEvents->OnGetTextMessage(m->first, m->second);
  });
  room.OnMessage("emoji_broadcast", [](const MessagePayload& payload) {
    auto m = ReadyTextOf(payload);
    if (m && readyTextEvents) readyTextEvents->OnGetEmojiMessage(m->first, m->second);
  });
  room.OnMessage("shot_ball", [](const MessagePayload& payload) {
    auto i = PlayerIndex(payload);
    if (i && matchEvents) matchEvents->OnShotBall(*i);
  });
  room.OnMessage("head_kick", [](const MessagePayload& payload) {
    auto i = PlayerIndex(payload);
    if (i && matchEvents) matchEvents->OnHeadKick(*i);
  });
  room.OnMessage("score_goal", [](const MessagePayload&) {
    if (matchEvents) matchEvents->OnScoreGoal();
  });
  room.OnMessage("spawn_helicopter", [](const MessagePayload& payload) {
    auto ah = HelicopterOf(payload);
    if (ah && matchEvents) matchEvents->OnSpawnHelicopter(ah->first, ah->second);
  });
}

// ---- Senders ----

void RoomController::SendServerMessage(const std::string& message) {
  if (OneVSOneRoom) OneVSOneRoom->Send(message);
}

void RoomController::ToggleLoadingReady() {
  // Sends "loading_ready" once: while isLoadingReady is set, further calls do nothing. Without a
  // room the flag stays clear, so a later call can still send.
  if (isLoadingReady || !OneVSOneRoom) return;
  isLoadingReady = true;
  OneVSOneRoom->Send("loading_ready");
}

void RoomController::StartSetupGame() {
  if (OneVSOneRoom) OneVSOneRoom->Send("host_start_setup_game");
}

void RoomController::StartGame() {
  if (OneVSOneRoom) OneVSOneRoom->Send("host_start_game");
}

void RoomController::SetStadium(int stadiumID) {
  if (OneVSOneRoom) OneVSOneRoom->Send("set_stadium", stadiumID);
}

void RoomController::SetBall(int ballID) {
  if (OneVSOneRoom) OneVSOneRoom->Send("set_ball", ballID);
}

// Sends the head together with its four stored attributes. Head ids count from 1 but the settings
// keys from 0, so head 5 reads the keys ending in "4". An attribute with no stored value is sent
// as 0.
void RoomController::SetPlayerHead(int headID) {
  if (!OneVSOneRoom) return;
  const std::string i = std::to_string(headID - 1);
  const SettingsStore& p = Prefs();
  const float velocity = p.GetFloat(SU::str_speed + i, 0);
  const float shoot = p.GetFloat(SU::str_shoot + i, 0);
  const float jump = p.GetFloat(SU::str_jump + i, 0);
  const float angle = p.GetFloat(SU::str_angle_shoot + i, 0);
  OneVSOneRoom->Send("set_head", headID);
  OneVSOneRoom->Send("set_velocity", velocity);
  OneVSOneRoom->Send("set_shoot", shoot);
  OneVSOneRoom->Send("set_jumpForce", jump);
  OneVSOneRoom->Send("set_angle_shot", angle);
}

void RoomController::SendReadyTextMessage(int textID) {
  if (OneVSOneRoom) OneVSOneRoom->Send("send_message", textID);
}

void RoomController::SendEmojiText(int emojiID) {
  if (OneVSOneRoom) OneVSOneRoom->Send("send_emoji", emojiID);
}

void RoomController::SendAdCountMessage(int adcount) {
  if (OneVSOneRoom) OneVSOneRoom->Send("set_ad_count", adcount);
}

void RoomController::SendHeliCountMessage(int heliCount) {
  if (OneVSOneRoom) OneVSOneRoom->Send("set_heli_count", heliCount);
}

void RoomController::SendTournamentServerMessage(const std::string& message) {
  if (TournmentRoom) TournmentRoom->Send(message);
}

void RoomController::SendTournamentServerMessage(const std::string& message, const std::string& data) {
  if (TournmentRoom) TournmentRoom->Send(message, data);
}

// ---- Queries of the match room ----

bool RoomController::HasJoinedRoom() const { return OneVSOneRoom != nullptr; }

const SyncedRecord& RoomController::GetState() const {
  // Gives callers a valid reference when no match room is joined. A reference to a real room's
  // state must not be kept beyond that room.
  static const SyncedRecord empty = net::NewRecord(MatchSchema());
  return OneVSOneRoom ? OneVSOneRoom->state() : empty;
}

std::string RoomController::GetRoomID() const { return OneVSOneRoom ? OneVSOneRoom->roomId() : std::string(); }
// The number matches the RoomState values. No room also gives 0, the same as WAITING_FOR_PLAYERS;
// HasJoinedRoom tells the two apart.
int RoomController::GetRoomState() const { return Whole(MatchNumber("gameState")); }
bool RoomController::IsReadyToStart() const { return MatchBool("ready_to_start"); }
int RoomController::GetRoomCost() const { return Whole(MatchNumber("amount_coins")); }

// The order is left, right, then the second left and second right in a two-against-two room. The
// indices in "shot_ball" and "head_kick" and the slots of playerObjects follow it, so it must not
// change alone.
std::vector<NetworkPlayer> RoomController::GetNetworkPlayers() const {
  std::vector<NetworkPlayer> players;
  if (!OneVSOneRoom) return players;
  players.push_back(PlayerAt("leftPlayer"));
  players.push_back(PlayerAt("rightPlayer"));
  if (IsTwoVsTwo(*OneVSOneRoom)) {
    players.push_back(PlayerAt("leftPlayer1"));
    players.push_back(PlayerAt("rightPlayer1"));
  }
  // The list has at most four entries, which is the size of playerObjects.
  for (size_t i = 0; i < players.size(); ++i) players[i].playerObj = playerObjects[i];
  return players;
}

// True when no listed player is still loading. An empty list, as when no match room is joined,
// also gives true.
bool RoomController::CheckClientsLoadingReady() const {
  for (const NetworkPlayer& p : GetNetworkPlayers())
    if (!p.hasLoaded) return false;
  return true;
}

NetworkBall RoomController::GetBall() const {
  return {MatchNumber("ball.xPos"), MatchNumber("ball.yPos"), MatchNumber("ball.rotation"), MatchBool("ball.isOnFire")};
}

int RoomController::GetBallID() const { return Whole(MatchNumber("ball_id")); }
int RoomController::GetStadiumID() const { return Whole(MatchNumber("stadium_id")); }
bool RoomController::IsUsingTablet() const { return MatchBool("isTablet"); }
int RoomController::GetLeftGoals() const { return Whole(MatchNumber("goals_left")); }
int RoomController::GetRightGoals() const { return Whole(MatchNumber("goals_right")); }
// Kept as a float, unlike the goals and ids, so fractions of a second survive.
float RoomController::GetGameTime() const { return MatchNumber("seconds_left"); }
bool RoomController::IsLeftSurrender() const { return MatchBool("surrender_left"); }
bool RoomController::IsRightSurrender() const { return MatchBool("surrender_right"); }
bool RoomController::IsWatingForGoldenGoal() const { return MatchBool("waitingForGoldenGoal"); }
// Tells whether the joined match belongs to a tournament, from the match room's state. The static
// isPlayingTournment is separate: it is set on joining a tournament room and holds between matches
// too.
bool RoomController::IsPlayingTournment() const { return MatchBool("isTournment"); }
int RoomController::GetMatchNumber() const {
  // -1 marks the lack of a room, which a plain read would report as 0.
  return OneVSOneRoom ? Whole(MatchNumber("tournmentMatchNumber")) : -1;
}

// ---- Queries of the tournament room ----

int RoomController::GetTournmentFee() const { return TournmentRoom ? Whole(TournamentNumber("fee")) : 0; }
// -1 with no tournament room, because 0 is already STAGE1. CanPlayerReady depends on this to
// answer false when no tournament is joined.
int RoomController::GetTournmentStage() const {
  return TournmentRoom ? Whole(TournamentNumber("tournmentStage")) : -1;
}
std::string RoomController::GetFinalTournmentWinner() const { return TournamentText("match3Winner"); }
bool RoomController::HasFinishedMatch1() const { return TournamentBool("hasFinishedMatch1"); }
bool RoomController::HasFinishedMatch2() const { return TournamentBool("hasFinishedMatch2"); }
bool RoomController::HasFinishedMatch3() const { return TournamentBool("hasFinishedMatch3"); }

// Gives the names for the bracket: entries 0..3 are the players, 4 and 5 the winners of the first
// two matches, 6 the final winner. With no tournament room all seven are empty.
std::array<std::string, 7> RoomController::GetTournmentNames() const {
  std::array<std::string, 7> names;
  if (!TournmentRoom) return names;
  // Pairs each name field with its ready flag. The final winner has no further match to be ready
  // for, hence the null, which the loop tests before reading a flag.
  static const char* const kFields[7][2] = {
      {"player1Name", "player1Ready"}, {"player2Name", "player2Ready"},       {"player3Name", "player3Ready"},
      {"player4Name", "player4Ready"}, {"match1Winner", "match1WinnerReady"}, {"match2Winner", "match2WinnerReady"},
      {"match3Winner", nullptr}};
  for (size_t i = 0; i < names.size(); ++i) {
    names[i] = TournamentText(kFields[i][0]);
    if (kFields[i][1] && TournamentBool(kFields[i][1])) names[i] += " (Ready)";
  }
  return names;
}

// In the first stage everyone may get ready; in the second only a player whose name is that of a
// winner of match 1 or 2. Before "assign_player" has set currentPlayer, the second stage answers
// false.
bool RoomController::CanPlayerReady() const {
  const int stage = GetTournmentStage();
  if (stage == int(TournmentStage::STAGE1)) return true;
  if (stage != int(TournmentStage::STAGE2) || !currentPlayer) return false;
  const std::string& name = currentPlayer->playerName;
  return name == TournamentText("match1Winner") || name == TournamentText("match2Winner");
}
