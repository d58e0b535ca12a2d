/*
 * Replaces the reminder schedule once per run, so that its times count from the latest start.
 * OnCreate lets a single manager survive, OnStart starts the delayed sequence on that one alone,
 * and the sequence clears the old reminders and channel before it registers the channel and
 * schedules anew.
 */
#include "ads/NotificationsManager.h"

#include "platform/LocalNotifications.h"
#include "platform/SettingsStore.h"
#include "platform/WallClock.h"

static StaticReset resetNotificationsManager([] { NotificationsManager::instance = nullptr; });

namespace {

const char* const kChannelId = "notify_1";
const char* const kStartNotify = "start_notify";  // starts that a reminder opened
// Hours from the start to each reminder.
constexpr int kReminderHours[] = {30, 60, 90, 600, 750, 900, 1050, 1200, 1350};

NotificationChannel ReminderChannel() {
  NotificationChannel c;
  c.id = kChannelId;
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = 4;
  c.lockScreenVisibility = 1;
  return c;
}

LocalNotification Reminder(const DateTime& fireTime) {
  LocalNotification n;
  n.title = "Brovanta";
  n.text = "Hey you, do you want to play game today?";
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  n.color = "#ff0000";
  // Must be the id that ReminderChannel registers, since a notification is delivered through its
  // channel.
  n.channelId = kChannelId;
  n.fireTime = fireTime;
  return n;
}

}  // namespace

NotificationsManager& NotificationsManager::Create() {
  return CreateObject("NotificationsManager").AddComponent<NotificationsManager>();
}

void NotificationsManager::OnCreate() {
  if (!KeepForRun(gameObject(), "NotificationsManager")) return;  // a twin: the first one stays
  instance = this;
}

void NotificationsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void NotificationsManager::OnStart() {
  // A twin never became the instance, so it schedules nothing.
  if (instance == this) StartSequence(waitScheduleReminders());
}

// A run closed within the first 15 s leaves the previous schedule in force.
Sequence NotificationsManager::waitScheduleReminders() {
  co_await Wait(15);
  NotificationService& service = Notifications();
  if (service.LastOpenedNotification()) Prefs().SetInt(kStartNotify, Prefs().GetInt(kStartNotify) + 1);
  // Without this, the reminders of earlier runs would still fire beside the new ones.
  service.CancelAllScheduled();
  service.CancelAllDisplayed();
  service.DeleteChannel(kChannelId);
  service.RegisterChannel(ReminderChannel());
  const DateTime now = Clock().Now();
  // Each time is counted from the same now, not from the previous reminder: 30 hours is 108,000 s
  // ahead and 1350 hours 4,860,000 s, or 56.25 days.
  for (int hours : kReminderHours) service.Schedule(Reminder(now.AddSeconds(int64_t(hours) * 3600)));
}
