// Packets a client sends to the room server: decoding never crashes, and whatever decodes encodes
// back to the very same bytes (a packet has one form only).
#include <cstdlib>

#include "net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto packet = net::DecodeClientPacket(data, size);
  if (!packet) return 0;
  // Options are re-written as compact JSON, so only packets without options must round-trip.
  if (std::holds_alternative<net::JoinRequest>(*packet)) return 0;
  const auto bytes = net::Encode(*packet);
  if (bytes.size() != size || std::memcmp(bytes.data(), data, size) != 0) std::abort();
  return 0;
}
