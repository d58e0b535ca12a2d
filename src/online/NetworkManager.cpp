#include "online/NetworkManager.h"

#include "online/RoomController.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<RoomClient> client;
bool made = false;  // a client was asked for (it is null when online play is off)

StaticReset resetConnection([] {
  client.reset();
  made = false;
});

}  // namespace

void NetworkManager::OnCreate() {
  if (!instance) instance = this;
}

void NetworkManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void NetworkManager::Make() {
  client = CreateRoomClient(RoomServerEndpoint());
  made = true;
  if (!client) DebugLog("rooms: online play is off (no room server address)");
}

void NetworkManager::InitializeClient() {
  const bool roomsJoined = RoomController::OneVSOneRoom || RoomController::TournmentRoom;
  // A fresh connection whenever no room needs the old one (it may have failed meanwhile).
  if (!made || !roomsJoined) Make();
  if (RoomController::instance) RoomController::instance->client = client.get();
}

void NetworkManager::ReinitializeClient() {
  client.reset();
  Make();
  if (RoomController::instance) RoomController::instance->client = client.get();
}

RoomClient* NetworkManager::connection() { return client.get(); }
