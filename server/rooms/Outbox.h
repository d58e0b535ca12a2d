#pragma once
// What a room wants sent, collected while it runs (possibly on a worker thread) and handed to the
// network by the server's main thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace rooms {

struct Outgoing {
  uint32_t client = 0;  // 0: every client seated in the room
  uint32_t except = 0;  // with client 0: everyone but this one
  uint8_t channel = 0;
  bool reliable = true;
  std::shared_ptr<const std::vector<uint8_t>> bytes;
};

using Outbox = std::vector<Outgoing>;

// What a room made of a message: done, refused by its rules, or a type it does not know.
enum class MessageOutcome { Accepted, Refused, Unknown };

inline void Post(Outbox& out, std::vector<uint8_t> bytes, uint32_t client = 0, uint32_t except = 0,
                 uint8_t channel = 0, bool reliable = true) {
  out.push_back({client, except, channel, reliable, std::make_shared<const std::vector<uint8_t>>(std::move(bytes))});
}

}  // namespace rooms
