#pragma once
// The daily reminders, kept for the whole run: 15 s after the game starts it replaces whatever it
// scheduled before with nine reminders, from 30 hours to about 56 days ahead, so a player who
// comes back at least every 30 hours never sees one. It also counts the starts that a reminder
// opened.
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class NotificationsManager : public Component {
 public:
  static inline NotificationsManager* instance = nullptr;

  // Creates the manager of the start-up scene.
  static NotificationsManager& Create();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  Sequence waitScheduleReminders();
};
