#pragma once
// Seat reservations for the match rooms of a tournament: signed with HMAC-SHA256 under the
// server's secret, naming the room and the player, valid for kLifetime seconds and redeemable once.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "net/Payloads.h"

namespace rooms {

// Random text of n characters from a 32-letter alphabet (5 bits each), from the system's
// cryptographic generator: room ids and seat ids that cannot be guessed.
std::string RandomId(size_t n);
// 32 random bytes as lowercase hex.
std::string NewSecret();

class SeatBook {
 public:
  static constexpr int64_t kLifetime = 30;
  enum class Check { Ok, Forged, Expired, Used };

  explicit SeatBook(std::string secret) : secret_(std::move(secret)) {}

  net::SeatReservation Issue(const std::string& roomId, const std::string& roomName, const std::string& address,
                             const std::string& playerName, int64_t now, std::string sessionId = {}) const;
  // Checks the signature, the expiry and that the seat was not redeemed before; an accepted seat
  // is marked used.
  Check Redeem(const net::SeatReservation& seat, int64_t now);

  std::string Sign(const std::string& text) const;

 private:
  std::string secret_;
  std::unordered_map<std::string, int64_t> used_;  // session id -> expiry, kept until it expires
};

}  // namespace rooms
