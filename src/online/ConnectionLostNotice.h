#pragma once
// What an online scene does when the connection to the room server goes (the server stopped, the
// network went down): the room it shows is gone and nothing of it will come back, so the scene
// tells the player, waits a moment and returns to the main menu. The coins stay as they are: the
// server decides the match and counts a player whose connection dropped as one who left, so a
// stake or fee already paid is not given back here.
#include <functional>
#include <string>

#include "online/RoomController.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class ConnectionLostNotice : public Component {
 public:
  static constexpr float kNoticeSeconds = RoomController::kGoneNoticeSeconds;  // real seconds, so a paused match ends too
  static inline const std::string kText = "Connection to the server lost";

  GameObject* notice = nullptr;  // hidden until the connection is lost
  // Called once when the connection is found lost; false when the scene is already on its way
  // out on its own (a leave notice of its own is running), and nothing more is done then.
  std::function<bool()> onLost;

  // Watches the rooms from `host`, showing `notice` (a scene's own object).
  static ConnectionLostNotice& Add(GameObject& host, GameObject& notice, std::function<bool()> onLost = {});
  // The same with a notice on the canvas styled like the lobby's.
  static ConnectionLostNotice& AddWithPanel(GameObject& canvas, std::function<bool()> onLost = {});
  // A notice panel of the online screens on `canvas`, shown until hidden: `text` in `ink`.
  static GameObject& NoticePanel(GameObject& canvas, const std::string& name, const std::string& text, const char* ink);

  bool noticed() const { return noticed_; }

 private:
  void OnStart() override;
  void OnFrame() override;

  bool noticed_ = false;
};
