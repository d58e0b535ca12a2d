#pragma once
// The room server inside the game, for a desktop with no server configured: the first game on a
// machine that goes online starts it on 127.0.0.1 on a thread of its own; a game that finds the
// port taken connects to the server already there (another game's, or a brovanta-rooms). It is
// started only when a room client is first made, so runs that never go online leave the port alone.
#include <cstdint>

class EmbeddedRooms {
 public:
  // The port the game's room client connects to; starts the server here when the port is free.
  static uint16_t Ensure();
  // Whether this process serves the rooms (false when another program has the port).
  static bool startedHere();
  // Stops the server this process started (at the end of a run).
  static void Stop();
  // The port used when the settings name none.
  static void SetPort(uint16_t port);
  static constexpr uint16_t kDefaultPort = 2567;
};
