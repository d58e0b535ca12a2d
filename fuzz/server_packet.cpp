// Packets the room server sends to a client: decoding never crashes and round-trips.
#include <cstdlib>

#include "net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto packet = net::DecodeServerPacket(data, size);
  if (!packet) return 0;
  const auto bytes = net::Encode(*packet);
  if (bytes.size() != size || std::memcmp(bytes.data(), data, size) != 0) std::abort();
  return 0;
}
