#pragma once
// Notifications: local notifications on the desktop. The game registers channels, asks for the
// runtime permission (the answer, the `notifications.grantPermission` setting, arrives on a later
// frame and is kept), schedules notifications at a local fire time (to the millisecond, on the
// injectable local clock) and cancels them all. The permissions, channels and schedule are kept in
// `notifications.json` in the data folder, written aside and renamed, so a restart finds them.
//
// A notification falls due at the first frame whose local time is at or past its fire time: it
// leaves the schedule and is shown through `notify-send` (started with an argument vector) when
// the permission is granted; where notify-send is absent it is only recorded. Deliveries and
// calls are journalled in the desktop journal. A notification that fell due while the game was not
// running is dropped as missed at the next start.
//
// A malformed or mistyped schedule file is an error naming the file: it is kept beside as
// "<file>.bad" and the schedule starts empty. A missing file is an empty schedule.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/CivilTime.h"

namespace engine::services::desktop {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default level
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    device::Ticks fireTime = 0;  // local time
    std::string intentData;
};

struct ScheduledNotification {
    int id = 0;  // numbered by the service
    std::string channel;
    LocalNotification notification;
};

class Notifications {
  public:
    // The runtime permission that lets notifications show.
    static constexpr const char* kPostPermission = "android.permission.POST_NOTIFICATIONS";

    static bool HasPermission(const std::string& permission);
    // Asks the player (recorded); the answer lands on a later frame. A granted permission is not
    // asked again.
    static void RequestPermission(const std::string& permission);
    // Registers (or updates) a channel.
    static void RegisterChannel(const NotificationChannel& channel);
    // Schedules a notification on a registered channel and returns its id; -1 (logged) for a
    // channel that was never registered.
    static int Schedule(const LocalNotification& notification, const std::string& channel);
    // Cancels every scheduled notification.
    static void CancelAll();

    static std::vector<NotificationChannel> channels();
    static std::vector<ScheduledNotification> scheduled();

    // The module's side: reads the schedule file of `dataDir`, delivers due notifications each
    // frame, forgets everything (runtime reset), and the state for the dump.
    static void Open(const std::string& dataDir);
    static void Update();
    static void Reset();
    static nlohmann::ordered_json Dump();
};

// "YYYY-MM-DDTHH:MM:SS.mmm" of a local tick count, and back (nullopt when malformed).
std::string FormatLocalTime(device::Ticks ticks);
std::optional<device::Ticks> ParseLocalTime(const std::string& text);

}  // namespace engine::services::desktop
