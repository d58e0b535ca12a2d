#pragma once
// Local notifications shown by the operating system while the game is not running: channels,
// scheduling with a fire time, cancelling, and the notification that opened the application.
#include <optional>
#include <string>
#include <vector>

#include "platform/WallClock.h"

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;  // 1 lowest .. 4 high
  bool canBypassDnd = false, canShowBadge = false, enableLights = false, enableVibration = false;
  int lockScreenVisibility = 0;  // -1 secret, 0 private, 1 public
};

struct LocalNotification {
  std::string title, text, channelId;
  std::string smallIcon, largeIcon;
  std::string color;  // the accent colour, "#rrggbb"
  DateTime fireTime;
  std::string intentData;  // handed back when the notification opens the game
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void CancelAllScheduled() = 0;
  virtual void CancelAllDisplayed() = 0;
  virtual void DeleteChannel(const std::string& id) = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual int Schedule(const LocalNotification& notification) = 0;  // returns its id
  // The notification whose tap opened the application, if any.
  virtual std::optional<LocalNotification> LastOpenedNotification() = 0;
};

// The process's service; on desktop a local scheduler that records the schedule in the data
// directory.
NotificationService& Notifications();
void SetNotificationService(NotificationService* service);
