/*
 * Keeps notification channels and scheduled reminders in memory and mirrors them to a JSON file
 * that is rewritten whole after each change. The constructor loads that file and, if the game was
 * opened from a reminder, works out which one. Nothing here shows a reminder or records that it
 * was shown: whether one counts as displayed or still scheduled follows from comparing its fire
 * time with the clock. The free functions hand out the service in use.
 */
#include "services/LocalNotificationScheduler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/Json.h"
#include "platform/Log.h"

namespace {

LocalNotificationScheduler memoryOnly;
// Never null, since SetNotificationService puts memoryOnly back when given null; Notifications()
// relies on that.
NotificationService* current = &memoryOnly;

// The keys must match those ChannelFromJson reads, as a missing one makes the whole file count as
// damaged.
OrderedJson ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", c.importance},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"lockScreenVisibility", c.lockScreenVisibility}};
}

// at() and get() throw on a missing key or a wrong type, and Load() catches it. A new required
// field here would therefore make files written without it lose their schedule.
NotificationChannel ChannelFromJson(const Json& j) {
  NotificationChannel c;
  c.id = j.at("id").get<std::string>();
  c.name = j.at("name").get<std::string>();
  c.description = j.at("description").get<std::string>();
  c.importance = j.at("importance").get<int>();
  c.canBypassDnd = j.at("canBypassDnd").get<bool>();
  c.canShowBadge = j.at("canShowBadge").get<bool>();
  c.enableLights = j.at("enableLights").get<bool>();
  c.enableVibration = j.at("enableVibration").get<bool>();
  c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
  return c;
}

OrderedJson NotificationToJson(const LocalNotificationScheduler::Scheduled& s) {
  const LocalNotification& n = s.notification;
  return {{"id", s.id},
          {"title", n.title},
          {"text", n.text},
          {"channel", n.channelId},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"color", n.color},
          {"fireTime", FormatStoredTime(n.fireTime)},
          {"intentData", n.intentData}};
}

LocalNotificationScheduler::Scheduled NotificationFromJson(const Json& j) {
  LocalNotificationScheduler::Scheduled s;
  s.id = j.at("id").get<int>();
  LocalNotification& n = s.notification;
  n.title = j.at("title").get<std::string>();
  n.text = j.at("text").get<std::string>();
  n.channelId = j.at("channel").get<std::string>();
  n.smallIcon = j.at("smallIcon").get<std::string>();
  n.largeIcon = j.at("largeIcon").get<std::string>();
  n.color = j.at("color").get<std::string>();
  n.intentData = j.at("intentData").get<std::string>();
  const std::optional<DateTime> fire = ParseStoredTime(j.at("fireTime").get<std::string>());
  // One bad time rejects the whole file, not just this reminder.
  if (!fire) throw std::invalid_argument("fireTime is not a stored time");
  n.fireTime = *fire;
  return s;
}

// The whole of a regular file. Anything else at the path (a pipe, which would block the open
// until someone writes to it; a device; a folder) is refused without being read.
std::string ReadRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot open it: ") + std::strerror(errno));
  struct stat info {};
  // Checks the opened descriptor rather than the path, so what is tested is exactly what is read
  // below.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    throw std::runtime_error("it is not a regular file");
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data came; trying again loses nothing.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      if (n < 0) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
      return text;
    }
    text.append(buffer, size_t(n));
  }
}

}  // namespace

NotificationService& Notifications() { return *current; }
// The service is not owned and must outlive its use here.
void SetNotificationService(NotificationService* service) { current = service ? service : &memoryOnly; }

LocalNotificationScheduler::LocalNotificationScheduler(std::string file, bool openedFromNotification)
    : file_(std::move(file)) {
  Load();
  if (!openedFromNotification) return;
  // The reminder the player tapped is the latest one already due; without one the game still
  // knows it was opened from a reminder.
  const DateTime now = Clock().Now();
  opened_ = LocalNotification{};
  // Each match raises the bar for the next. At 12:00, with reminders for 9:00, 11:00 and 13:00,
  // the one for 11:00 is kept; of two with equal times the later in the list wins.
  for (const Scheduled& s : notifications_)
    if (s.notification.fireTime <= now && s.notification.fireTime >= opened_->fireTime) opened_ = s.notification;
}

void LocalNotificationScheduler::Load() {
  std::error_code ec;
  // A missing file is the normal first run: the schedule stays empty and nothing is logged or
  // written.
  if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
  try {
    const Json j = Json::parse(ReadRegularFile(file_));
    // Both lists are built in locals first, so an exception halfway leaves the members empty and
    // the Save() below writes an empty schedule, not half of one.
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> notifications;
    for (const Json& c : j.at("channels")) channels.push_back(ChannelFromJson(c));
    for (const Json& n : j.at("notifications")) notifications.push_back(NotificationFromJson(n));
    channels_ = std::move(channels);
    notifications_ = std::move(notifications);
  } catch (const std::exception& e) {
    DebugLog("notifications: " + file_ + " is damaged (" + e.what() + "); it is replaced by an empty schedule");
    Save();
  }
}

void LocalNotificationScheduler::Save() const {
  if (file_.empty()) return;
  // The empty arrays are written out even without entries, because Load() requires both keys.
  OrderedJson j = {{"channels", OrderedJson::array()}, {"notifications", OrderedJson::array()}};
  for (const NotificationChannel& c : channels_) j["channels"].push_back(ChannelToJson(c));
  for (const Scheduled& s : notifications_) j["notifications"].push_back(NotificationToJson(s));
  const std::string temp = file_ + ".tmp";
  // Whatever is left at the temporary name goes first, so the write always makes a new regular
  // file (writing into a pipe left there would block).
  std::error_code removed;
  std::filesystem::remove(temp, removed);
  {
    // The inner scope closes the stream before the rename. If writing fails, the function returns
    // early and the previous file stays as it was.
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump(2) << '\n';
    if (!out.flush()) {
      DebugLog("notifications: cannot write " + temp);
      return;
    }
  }
  std::error_code ec;
  // The rename swaps the finished file in as one step, so a reader finds either the old schedule
  // or the new one.
  std::filesystem::rename(temp, file_, ec);
  if (ec) DebugLog("notifications: cannot replace " + file_ + ": " + ec.message());
}

void LocalNotificationScheduler::CancelWhere(bool due) {
  const DateTime now = Clock().Now();
  // A reminder firing exactly now counts as due. At 12:00, true removes one set for 11:00 and
  // keeps one for 13:00; false does the reverse.
  std::erase_if(notifications_, [&](const Scheduled& s) { return (s.notification.fireTime <= now) == due; });
  Save();
}

void LocalNotificationScheduler::CancelAllScheduled() { CancelWhere(false); }
void LocalNotificationScheduler::CancelAllDisplayed() { CancelWhere(true); }

void LocalNotificationScheduler::DeleteChannel(const std::string& id) {
  // Reminders that name this channel stay scheduled.
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == id; });
  Save();
}

void LocalNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
  // Registering an id again replaces the old entry, so ids stay unique; the new one moves to the
  // end.
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == channel.id; });
  channels_.push_back(channel);
  Save();
}

int LocalNotificationScheduler::Schedule(const LocalNotification& notification) {
  int id = 1;
  // One above the highest id present: 2 and 5 give 6, an empty list gives 1. A number can return
  // once the reminder holding the highest id is cancelled.
  for (const Scheduled& s : notifications_) id = std::max(id, s.id + 1);
  notifications_.push_back({id, notification});
  Save();
  return id;
}

// This is a copy made at construction, so cancelling reminders does not change it.
std::optional<LocalNotification> LocalNotificationScheduler::LastOpenedNotification() { return opened_; }
