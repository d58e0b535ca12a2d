#pragma once
// Makes the connection client from this installation's settings (the room server's address, see
// SetRoomServerEndpoint) and hands it to the room controller. The connection is process-wide: the
// rooms joined on it live as long as it does, so a manager created in a later scene of an online
// match picks up the same connection instead of making a new one.
#include <memory>

#include "platform/RoomClient.h"
#include "platform/SceneObjects.h"

class NetworkManager : public Component {
 public:
  static inline NetworkManager* instance = nullptr;

  // Makes the client unless one is kept for joined rooms, then stores it in the room controller.
  void InitializeClient();
  // Drops the connection and makes a fresh one (after every room was left).
  static void ReinitializeClient();
  static RoomClient* connection();

 private:
  void OnCreate() override;
  void OnDestroy() override;
  static void Make();
};
