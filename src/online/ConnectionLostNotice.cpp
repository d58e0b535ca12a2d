/*
 * Polls RoomController's lost flag each frame and, the first time it is set, shows the notice and
 * starts the sequence that leaves for the menu. The static builders attach the watcher to a host
 * object and hide its notice, so a scene only has to call one of them.
 */
#include "online/ConnectionLostNotice.h"

#include "app/UIBuilder.h"
#include "online/RoomController.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

ConnectionLostNotice& ConnectionLostNotice::Add(GameObject& host, GameObject& notice, std::function<bool()> onLost) {
  ConnectionLostNotice& watch = host.AddComponent<ConnectionLostNotice>();
  watch.notice = &notice;
  watch.onLost = std::move(onLost);
  notice.Hide();
  return watch;
}

ConnectionLostNotice& ConnectionLostNotice::AddWithPanel(GameObject& canvas, std::function<bool()> onLost) {
  return Add(canvas, NoticePanel(canvas, "connectionLost", kText, "#c62828"), std::move(onLost));
}

GameObject& ConnectionLostNotice::NoticePanel(GameObject& canvas, const std::string& name, const std::string& text,
                                              const char* ink) {
  using namespace ui;
  GameObject& notice = MakeGroup(canvas, name, kCenter, {0, 0}, {640, 150});
  Image& back = notice.AddComponent<Image>();
  back.sprite = "panel";
  back.preserveAspect = false;
  Label& label = MakeLabel(notice, "Text", text, kCenter, {0, -10}, {580, 100}, 44, TextFont::Display);
  label.bestFit = true;
  label.color = Color::FromHex(ink);
  label.outlineWidth = 0;
  label.shadowOffset = {};
  return notice;
}

void ConnectionLostNotice::OnStart() {
  // A loss noticed before the start keeps its notice on screen.
  if (notice && !noticed_) notice->Hide();
}

void ConnectionLostNotice::OnFrame() {
  if (noticed_ || !RoomController::connectionLost) return;
  // Set before the callback runs, so a callback that returns false is not asked again next frame.
  // An empty callback lets the notice go ahead.
  noticed_ = true;
  if (onLost && !onLost()) return;
  DebugLog("rooms: the connection to the room server was lost; back to the menu");
  if (notice) notice->Show();
  StartSequence(RoomController::LeaveForMenuAfter(kNoticeSeconds));
}
