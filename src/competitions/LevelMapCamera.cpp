#include "competitions/LevelMapCamera.h"

#include "platform/SettingsStore.h"

Vec3 LevelMapCamera::cameraPos() const { return Prefs().GetPosition(str_current_cam_pos); }

void LevelMapCamera::PlaceAt(Vec3 position) { view->SetScrollOffset(position.x); }

// Stored when the map has moved, not every frame: a drag writes once per frame it moves.
void LevelMapCamera::OnFrame() {
  const Vec3 now{view->scrollOffset(), 0, 0};
  if (now != cameraPos()) Prefs().SetPosition(str_current_cam_pos, now);
}
