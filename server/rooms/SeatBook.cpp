/*
 * Makes seats that prove themselves: Issue fills in a reservation and signs it last, and Redeem
 * recomputes that signature under the same secret, so an issued seat need not be stored. Only
 * redeemed seats are remembered, in used_, and later redemptions sweep them out after their
 * expiry. RandomId and NewSecret throw when the system gives no random bytes rather than return
 * something guessable.
 */
#include "rooms/SeatBook.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace rooms {

namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s.push_back(d[p[i] >> 4]);
    s.push_back(d[p[i] & 15]);
  }
  return s;
}

void RandomBytes(unsigned char* p, size_t n) {
  if (RAND_bytes(p, int(n)) != 1) throw std::runtime_error("no random bytes from the system");
}

}  // namespace

std::string RandomId(size_t n) {
  static const char* alphabet = "abcdefghjkmnpqrstuvwxyz23456789A";  // 32 letters
  std::string bytes(n, '\0');
  RandomBytes(reinterpret_cast<unsigned char*>(bytes.data()), n);
  std::string s(n, 'a');
  // 256 is a multiple of 32, so the mask favours no letter: byte 71 gives 71 & 31 = 7, the letter
  // h.
  for (size_t i = 0; i < n; ++i) s[i] = alphabet[uint8_t(bytes[i]) & 31];
  return s;
}

std::string NewSecret() {
  unsigned char b[32];
  RandomBytes(b, sizeof b);
  return Hex(b, sizeof b);
}

std::string SeatBook::Sign(const std::string& text) const {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret_.data(), int(secret_.size()), reinterpret_cast<const unsigned char*>(text.data()),
       text.size(), mac, &len);
  return Hex(mac, len);
}

net::SeatReservation SeatBook::Issue(const std::string& roomId, const std::string& roomName,
                                     const std::string& address, const std::string& playerName,
                                     int64_t now, std::string sessionId) const {
  net::SeatReservation s;
  s.roomId = roomId;
  s.roomName = roomName;
  s.address = address;
  s.sessionId = sessionId.empty() ? RandomId(16) : std::move(sessionId);
  s.playerName = playerName;
  s.expires = now + kLifetime;
  s.signature = Sign(s.SignedText());
  return s;
}

SeatBook::Check SeatBook::Redeem(const net::SeatReservation& seat, int64_t now) {
  const std::string expected = Sign(seat.SignedText());
  // CRYPTO_memcmp needs equal lengths, and its time does not depend on where the texts differ.
  if (expected.size() != seat.signature.size() ||
      CRYPTO_memcmp(expected.data(), seat.signature.data(), expected.size()) != 0)
    return Check::Forged;
  if (now > seat.expires) return Check::Expired;
  // An entry that expires exactly at now stays, because the check above still accepts its seat:
  // issued at 1000, it can be redeemed through 1030.
  for (auto it = used_.begin(); it != used_.end();) it = it->second < now ? used_.erase(it) : std::next(it);
  if (!used_.emplace(seat.sessionId, seat.expires).second) return Check::Used;
  return Check::Ok;
}

}  // namespace rooms
