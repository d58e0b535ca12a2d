/*
 * Converts match results, ready-made chat messages, player records and seat reservations to JSON
 * text and back. The ToJson() functions write every field in a fixed order; the parsers go through
 * shared readers that check type, length and range. A missing key is accepted and keeps the
 * field's initial value, while a present but unfit one makes the whole parse return nullopt.
 * Unknown keys are ignored.
 */
#include "net/Payloads.h"

#include <cmath>

namespace net {

namespace {

// With exceptions turned off, broken text gives a discarded value, which fails the is_object()
// test of each parser.
OrderedJson Parse(const std::string& text) { return OrderedJson::parse(text, nullptr, false); }

// Whole numbers are written without a fraction so the payloads stay short.
OrderedJson NumberJson(float v) {
  // 3.0 becomes 3 and 0.5 stays a fraction. The 1e9 bound keeps the cast well within int64_t; JSON
  // has no infinity or NaN, so those become 0.
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e9f) return int64_t(v);
  return std::isfinite(v) ? OrderedJson(v) : OrderedJson(0);
}

bool ReadText(const OrderedJson& j, const char* key, std::string& out, size_t max = 256) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_string()) return false;
  // The target is overwritten before the length check, so after a false result the caller has to
  // discard the record. The limit counts bytes, not characters.
  out = it->get<std::string>();
  return out.size() <= max;
}

bool ReadBool(const OrderedJson& j, const char* key, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool ReadNumber(const OrderedJson& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  const double d = it->get<double>();
  // The bound lies just below the largest float, so the narrowing that follows cannot overflow.
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
  out = float(d);
  return true;
}

bool ReadInt(const OrderedJson& j, const char* key, int64_t& out, int64_t lo, int64_t hi) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  // A number written with a fraction, even 5.0, is refused.
  if (!it->is_number_integer()) return false;
  // An unsigned value above hi might not fit int64_t, so it is replaced by hi + 1, which the range
  // check rejects: with hi 2147483647, 3000000000 becomes 2147483648. This needs hi to be
  // non-negative and below INT64_MAX.
  out = it->is_number_unsigned() ? (it->get<uint64_t>() > uint64_t(hi) ? hi + 1 : int64_t(it->get<uint64_t>()))
                                 : it->get<int64_t>();
  return out >= lo && out <= hi;
}

}  // namespace

std::string ToJson(const TournmentMatchResult& r) {
  OrderedJson j;
  j["matchNumber"] = r.matchNumber;
  j["winnerName"] = r.winnerName;
  return j.dump();
}

std::optional<TournmentMatchResult> ParseTournmentMatchResult(const std::string& text) {
  const OrderedJson j = Parse(text);
  if (!j.is_object()) return std::nullopt;
  TournmentMatchResult r;
  int64_t n = 0;
  // The int32 range makes the narrowing to int below lossless. Without the key, the number is 0.
  if (!ReadInt(j, "matchNumber", n, INT32_MIN, INT32_MAX) || !ReadText(j, "winnerName", r.winnerName))
    return std::nullopt;
  r.matchNumber = int(n);
  return r;
}

std::string ToJson(const ReadyTextMessage& m) {
  OrderedJson j;
  j["sender"] = m.sender;
  j["messageID"] = m.messageID;
  return j.dump();
}

std::optional<ReadyTextMessage> ParseReadyTextMessage(const std::string& text) {
  const OrderedJson j = Parse(text);
  if (!j.is_object()) return std::nullopt;
  ReadyTextMessage m;
  // Both texts may have at most 16 bytes; a longer one is refused, not cut.
  if (!ReadText(j, "sender", m.sender, 16) || !ReadText(j, "messageID", m.messageID, 16)) return std::nullopt;
  return m;
}

std::string ToJson(const PlayerRecord& p) {
  OrderedJson j;
  j["isHost"] = p.isHost;
  j["playerID"] = NumberJson(p.playerID);
  j["selected_head"] = NumberJson(p.selected_head);
  j["side"] = NumberJson(p.side);
  j["xPos"] = NumberJson(p.xPos);
  j["yPos"] = NumberJson(p.yPos);
  j["hasLoaded"] = p.hasLoaded;
  j["hasUsedIce"] = p.hasUsedIce;
  j["hasUsedX2"] = p.hasUsedX2;
  j["isFrozen"] = p.isFrozen;
  j["isBig"] = p.isBig;
  j["isWalkingLeft"] = p.isWalkingLeft;
  j["isWalkingRight"] = p.isWalkingRight;
  j["isShootingBall"] = p.isShootingBall;
  j["canShootFire"] = p.canShootFire;
  j["playerName"] = p.playerName;
  return j.dump();
}

std::optional<PlayerRecord> ParsePlayerRecord(const std::string& text) {
  const OrderedJson j = Parse(text);
  if (!j.is_object()) return std::nullopt;
  PlayerRecord p;
  // Reading stops at the first unfit field; the partly filled record is then thrown away.
  const bool ok = ReadBool(j, "isHost", p.isHost) && ReadNumber(j, "playerID", p.playerID) &&
                  ReadNumber(j, "selected_head", p.selected_head) && ReadNumber(j, "side", p.side) &&
                  ReadNumber(j, "xPos", p.xPos) && ReadNumber(j, "yPos", p.yPos) &&
                  ReadBool(j, "hasLoaded", p.hasLoaded) && ReadBool(j, "hasUsedIce", p.hasUsedIce) &&
                  ReadBool(j, "hasUsedX2", p.hasUsedX2) && ReadBool(j, "isFrozen", p.isFrozen) &&
                  ReadBool(j, "isBig", p.isBig) && ReadBool(j, "isWalkingLeft", p.isWalkingLeft) &&
                  ReadBool(j, "isWalkingRight", p.isWalkingRight) &&
                  ReadBool(j, "isShootingBall", p.isShootingBall) && ReadBool(j, "canShootFire", p.canShootFire) &&
                  ReadText(j, "playerName", p.playerName, 64);
  if (!ok) return std::nullopt;
  return p;
}

std::string SeatReservation::SignedText() const {
  // The text that the signature covers: the fields in this order, one per line, with the expiry in
  // decimal and the signature itself left out. Signer and checker must build it identically, so
  // changing the order or adding a field invalidates signatures already handed out.
  return roomId + "\n" + roomName + "\n" + address + "\n" + sessionId + "\n" + playerName + "\n" +
         std::to_string(expires);
}

std::string ToJson(const SeatReservation& s) {
  OrderedJson room;
  room["roomId"] = s.roomId;
  room["name"] = s.roomName;
  room["address"] = s.address;
  OrderedJson j;
  // The room's fields sit in a nested object, and the parser looks for them there.
  j["room"] = std::move(room);
  j["sessionId"] = s.sessionId;
  j["playerName"] = s.playerName;
  j["expires"] = s.expires;
  j["signature"] = s.signature;
  return j.dump();
}

std::optional<SeatReservation> ParseSeatReservation(const std::string& text) {
  const OrderedJson j = Parse(text);
  if (!j.is_object()) return std::nullopt;
  auto room = j.find("room");
  if (room == j.end() || !room->is_object()) return std::nullopt;
  SeatReservation s;
  // INT64_MAX - 1 leaves room for the hi + 1 that ReadInt() uses for values too large.
  const bool ok = ReadText(*room, "roomId", s.roomId, 64) && ReadText(*room, "name", s.roomName, 64) &&
                  ReadText(*room, "address", s.address, 128) && ReadText(j, "sessionId", s.sessionId, 64) &&
                  ReadText(j, "playerName", s.playerName, 64) &&
                  ReadInt(j, "expires", s.expires, 0, INT64_MAX - 1) && ReadText(j, "signature", s.signature, 128);
  // The readers accept missing keys, so the fields a reservation cannot do without are tested for
  // being empty. The signature is only read here, not compared with SignedText().
  if (!ok || s.roomId.empty() || s.sessionId.empty() || s.signature.empty()) return std::nullopt;
  return s;
}

}  // namespace net
