/*
 * Hands out seats from two maps that must agree: rooms_ holds each room's free count, and open_
 * queues the ids TakeByName tries before it opens a new room. Taking a seat lowers the count, and
 * the last one takes the id out of open_. Run works through a batch in order, storing answers in
 * the calls themselves.
 */
#include "rooms/MemoryDirectory.h"

#include <algorithm>

namespace rooms {

void RoomDirectory::Run(std::vector<DirectoryCall>& calls) {
  for (DirectoryCall& c : calls) {
    switch (c.op) {
      case DirectoryCall::Op::TakeByName: c.placement = TakeByName(c.room, c.seatId, c.expires); break;
      case DirectoryCall::Op::TakeById: c.placement = TakeById(c.roomId, c.seatId, c.expires); break;
      case DirectoryCall::Op::Open: c.ok = Open(c.room); break;
      case DirectoryCall::Op::Close: Close(c.roomId); break;
      case DirectoryCall::Op::Redeem: c.ok = Redeem(c.roomId, c.seatId); break;
    }
  }
}

Placement MemoryDirectory::TakeByName(const DirectoryRoom& room, const std::string&, int64_t) {
  auto pool = open_.find(room.name);
  if (pool != open_.end())
    for (const std::string& id : pool->second) {
      Entry& e = rooms_[id];
      if (e.free <= 0) continue;
      Placement p{Placement::Where::Here, id, e.room.name, {}};
      // Unlist erases the id this loop is reading, and perhaps the whole pool, so p copies it
      // first and the return follows at once.
      if (--e.free == 0) Unlist(e);
      return p;
    }
  Open(room);
  return {Placement::Where::Opened, room.id, room.name, {}};
}

Placement MemoryDirectory::TakeById(const std::string& roomId, const std::string&, int64_t) {
  auto it = rooms_.find(roomId);
  if (it == rooms_.end() || !it->second.room.byId || it->second.free <= 0) return {};
  Entry& e = it->second;
  Placement p{Placement::Where::Here, roomId, e.room.name, {}};
  if (--e.free == 0) Unlist(e);
  return p;
}

bool MemoryDirectory::Open(const DirectoryRoom& room) {
  // A known id keeps its entry and free count.
  if (rooms_.count(room.id)) return true;
  Entry& e = rooms_[room.id];
  e.room = room;
  // With capacity 4 and seated 1, free is 3; a room with none free is kept but not listed.
  e.free = room.capacity - room.seated;
  if (room.listed && e.free > 0) open_[room.name].push_back(room.id);
  return true;
}

void MemoryDirectory::Close(const std::string& roomId) {
  auto it = rooms_.find(roomId);
  if (it == rooms_.end()) return;
  // Unlist reads the entry, so it runs before the erase destroys it.
  Unlist(it->second);
  rooms_.erase(it);
}

void MemoryDirectory::Unlist(const Entry& e) {
  auto pool = open_.find(e.room.name);
  if (pool == open_.end()) return;
  auto& ids = pool->second;
  ids.erase(std::remove(ids.begin(), ids.end(), e.room.id), ids.end());
  if (ids.empty()) open_.erase(pool);
}

std::vector<ListedRoom> MemoryDirectory::List(const std::string& name) {
  std::vector<ListedRoom> out;
  auto pool = open_.find(name);
  if (pool != open_.end())
    for (const std::string& id : pool->second) out.push_back({id, "here", {}, rooms_[id].free});
  return out;
}

}  // namespace rooms
