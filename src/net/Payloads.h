#pragma once
// The JSON payloads of room messages: compact, keys in declared order. Parsing never throws: a
// text that is not valid JSON or whose fields have the wrong types gives nullopt; absent keys read
// as false, 0 or empty where the record allows it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Json.h"

namespace net {

struct TournmentMatchResult {
  int matchNumber = 0;
  std::string winnerName;
};
std::string ToJson(const TournmentMatchResult& r);
std::optional<TournmentMatchResult> ParseTournmentMatchResult(const std::string& text);

struct ReadyTextMessage {
  std::string sender;     // decimal index of the sending player in the player order
  std::string messageID;  // decimal index of the text or emoji
};
std::string ToJson(const ReadyTextMessage& m);
std::optional<ReadyTextMessage> ParseReadyTextMessage(const std::string& text);

// A NetworkPlayer record in JSON form (the synchronised fields, in wire order).
struct PlayerRecord {
  bool isHost = false;
  float playerID = 0, selected_head = 0, side = 0, xPos = 0, yPos = 0;
  bool hasLoaded = false, hasUsedIce = false, hasUsedX2 = false, isFrozen = false, isBig = false,
       isWalkingLeft = false, isWalkingRight = false, isShootingBall = false, canShootFire = false;
  std::string playerName;
};
std::string ToJson(const PlayerRecord& p);
std::optional<PlayerRecord> ParsePlayerRecord(const std::string& text);

// A seat in a match room handed out by a tournament: the room descriptor, the seat, the player it
// was made for, when it stops being valid (Unix seconds) and the server's signature over all that.
struct SeatReservation {
  std::string roomId, roomName, address, sessionId, playerName;
  int64_t expires = 0;
  std::string signature;  // lowercase hex
  // The exact bytes the signature covers.
  std::string SignedText() const;
};
std::string ToJson(const SeatReservation& s);
std::optional<SeatReservation> ParseSeatReservation(const std::string& text);

}  // namespace net
