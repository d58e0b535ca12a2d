#pragma once
// The room directory of a process alone: every room is here, so every seat is Here or Opened.
#include <deque>
#include <string>
#include <unordered_map>

#include "rooms/RoomDirectory.h"

namespace rooms {

class MemoryDirectory final : public RoomDirectory {
 public:
  Placement TakeByName(const DirectoryRoom& room, const std::string& seatId, int64_t expires) override;
  Placement TakeById(const std::string& roomId, const std::string& seatId, int64_t expires) override;
  bool Open(const DirectoryRoom& room) override;
  void Close(const std::string& roomId) override;
  bool Redeem(const std::string&, const std::string&) override { return false; }  // never hands out seats elsewhere
  std::vector<ListedRoom> List(const std::string& name) override;
  void SetLoad(int, int) override {}
  bool available() const override { return true; }
  const char* kind() const override { return "memory"; }

 private:
  struct Entry {
    DirectoryRoom room;
    int free = 0;
  };
  std::unordered_map<std::string, Entry> rooms_;                    // by id
  std::unordered_map<std::string, std::deque<std::string>> open_;  // name -> listed rooms with a free seat, oldest first
  void Unlist(const Entry& e);
};

}  // namespace rooms
