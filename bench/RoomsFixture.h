#pragma once
// What the room benchmarks share: the rooms' content as the server loads it, and a log that says
// only what went wrong.
#include <string>

#include "rooms/Log.h"
#include "rooms/RoomContent.h"

inline const rooms::RoomContent& BenchRoomContent() {
  static const rooms::RoomContent content = [] {
    std::string error;
    auto c = rooms::RoomContent::Load(BROVANTA_SOURCE_ASSETS "/content", &error);
    return c ? *c : rooms::RoomContent::ForTests(46, 4, 4);
  }();
  return content;
}

inline rooms::Log& QuietRoomLog() {
  static rooms::Log log(rooms::LogLevel::Error);
  return log;
}
