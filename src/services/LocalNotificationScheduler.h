#pragma once
// The notification service of the desktop: it keeps the channels and the reminders the game
// schedules in one JSON file of the data directory, the way a phone's notification service keeps
// them between runs. Nothing is shown on the desktop; a reminder whose fire time has passed
// counts as displayed. The file is written whole after every change, beside itself first and
// then renamed over, so a crash never leaves half a schedule. An unreadable file is replaced by an
// empty schedule.
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalNotifications.h"

class LocalNotificationScheduler final : public NotificationService {
 public:
  struct Scheduled {
    int id = 0;
    LocalNotification notification;
  };

  // `file` empty keeps the schedule for this run only. `openedFromNotification` says the game was
  // started by tapping one of its reminders (the --from-notification option).
  explicit LocalNotificationScheduler(std::string file = {}, bool openedFromNotification = false);

  void CancelAllScheduled() override;
  void CancelAllDisplayed() override;
  void DeleteChannel(const std::string& id) override;
  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const LocalNotification& notification) override;
  std::optional<LocalNotification> LastOpenedNotification() override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<Scheduled>& notifications() const { return notifications_; }

 private:
  void Load();
  void Save() const;
  // Drops the reminders still to come (scheduled) or already due (displayed).
  void CancelWhere(bool due);

  std::string file_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> notifications_;
  std::optional<LocalNotification> opened_;
};
