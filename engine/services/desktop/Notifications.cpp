/*
 * Keeps a schedule of local notifications in a JSON file and shows each through notify-send when
 * it falls due. One shared State holds the permissions, channels and waiting notifications; the
 * public calls change it, journal what they did and write the file again. Open resets that state
 * before reading the file, so channels registered or notifications scheduled earlier are dropped.
 * Update takes due entries out, saves, and only then delivers them. A channel must be registered
 * before anything is scheduled on it.
 */
#include "engine/services/desktop/Notifications.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/desktop/Desktop.h"
#include "engine/time/MainThread.h"

namespace engine::services::desktop {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kService = "notifications";

struct State {
    std::string path;  // "" until a data folder is open
    std::map<std::string, bool> permissions;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;
    // Raised by each Reset. A posted permission answer remembers the value it was asked under and
    // is dropped if it no longer matches.
    uint64_t generation = 0;
};

State& S() {
    static State s;
    return s;
}

// Marks a schedule file that cannot be used. Open catches this type alone, then keeps a copy of
// the file and starts empty.
class ScheduleError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Serves both the saved file and the dump. The member names must match those Parse reads, or saved
// data is lost or refused at the next start. The path and generation belong to the running process
// and are left out.
Json ToJson(const State& s) {
    Json j;
    j["nextId"] = s.nextId;
    j["permissions"] = Json::object();
    for (const auto& [name, granted] : s.permissions) j["permissions"][name] = granted;
    j["channels"] = Json::array();
    for (const NotificationChannel& c : s.channels)
        j["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    j["scheduled"] = Json::array();
    for (const ScheduledNotification& n : s.scheduled) {
        const LocalNotification& l = n.notification;
        j["scheduled"].push_back({{"id", n.id},
                                  {"channel", n.channel},
                                  {"title", l.title},
                                  {"text", l.text},
                                  {"smallIcon", l.smallIcon},
                                  {"largeIcon", l.largeIcon},
                                  {"fireTime", FormatLocalTime(l.fireTime)},
                                  {"intentData", l.intentData}});
    }
    return j;
}

// Reads members of one object of the schedule file, naming them by path in errors.
struct Member {
    // Both references are borrowed, so the parsed document and the file name must outlive the
    // Member.
    const nlohmann::json& node;
    std::string path;
    const std::string& file;

    // Joins the path and the name, so a channel without an id is reported as 'channels[2].id',
    // while a root member is reported by its name alone.
    [[noreturn]] void Fail(const std::string& name, const std::string& what) const {
        throw ScheduleError(file + ": schedule member '" + (path.empty() ? name : path + "." + name) + "' " +
                            what);
    }
    const nlohmann::json* Find(const char* name) const {
        auto it = node.find(name);
        return it == node.end() ? nullptr : &*it;
    }
    std::string Text(const char* name, bool required = false) const {
        const nlohmann::json* v = Find(name);
        if (!v) {
            if (required) Fail(name, "is missing");
            return {};
        }
        if (!v->is_string()) Fail(name, "must be a text");
        return v->get<std::string>();
    }
    // An absent optional member gives the fallback, but one that is present must be an integer
    // from min to 2,000,000,000. A fraction such as 3.0 is refused too. The upper limit leaves
    // room in an int for the id + 1 that Parse computes.
    int Int(const char* name, int fallback, int min, bool required = false) const {
        const nlohmann::json* v = Find(name);
        if (!v) {
            if (required) Fail(name, "is missing");
            return fallback;
        }
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 2'000'000'000)
            Fail(name, "must be a whole number of at least " + std::to_string(min));
        return v->get<int>();
    }
};

// Builds a fresh State and returns it only when the whole file is sound, so a bad entry never
// leaves the live state half filled. Parsing runs without exceptions, and types are checked before
// values are read, so faults surface as ScheduleError. Absent lists and permissions simply stay
// empty.
State Parse(const std::string& text, const std::string& file) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw ScheduleError(file + ": the schedule is not valid JSON");
    if (!doc.is_object()) throw ScheduleError(file + ": the schedule must be a JSON object");
    Member root{doc, "", file};
    State s;
    s.nextId = root.Int("nextId", 1, 1);
    if (const auto* p = root.Find("permissions")) {
        if (!p->is_object()) root.Fail("permissions", "must be an object");
        for (auto it = p->begin(); it != p->end(); ++it) {
            if (!it.value().is_boolean()) root.Fail("permissions." + it.key(), "must be true or false");
            s.permissions[it.key()] = it.value().get<bool>();
        }
    }
    auto list = [&](const char* name) -> const nlohmann::json* {
        const nlohmann::json* v = root.Find(name);
        if (v && !v->is_array()) root.Fail(name, "must be a list");
        return v;
    };
    if (const auto* channels = list("channels")) {
        for (size_t i = 0; i < channels->size(); ++i) {
            const auto& node = (*channels)[i];
            std::string path = "channels[" + std::to_string(i) + "]";
            if (!node.is_object()) root.Fail(path, "must be an object");
            Member m{node, path, file};
            s.channels.push_back(
                {m.Text("id", true), m.Text("name"), m.Text("description"), m.Int("importance", 3, 0)});
        }
    }
    if (const auto* scheduled = list("scheduled")) {
        for (size_t i = 0; i < scheduled->size(); ++i) {
            const auto& node = (*scheduled)[i];
            std::string path = "scheduled[" + std::to_string(i) + "]";
            if (!node.is_object()) root.Fail(path, "must be an object");
            Member m{node, path, file};
            ScheduledNotification n;
            n.id = m.Int("id", 0, 1, true);
            n.channel = m.Text("channel", true);
            n.notification.title = m.Text("title");
            n.notification.text = m.Text("text");
            n.notification.smallIcon = m.Text("smallIcon");
            n.notification.largeIcon = m.Text("largeIcon");
            n.notification.intentData = m.Text("intentData");
            auto fire = ParseLocalTime(m.Text("fireTime", true));
            if (!fire) m.Fail("fireTime", "must be a local time such as 2024-01-31T08:00:00.000");
            n.notification.fireTime = *fire;
            // Keeps new ids above those in the file even if its nextId is too low: with nextId 1
            // and ids 4 and 7, the next one given out is 8.
            s.nextId = std::max(s.nextId, n.id + 1);
            s.scheduled.push_back(std::move(n));
        }
    }
    return s;
}

// Without a path, before Open or when the schedule file is a folder, the schedule lives in memory
// only. A failed write is logged and leaves the memory state as it is.
void Save() {
    State& s = S();
    if (s.path.empty()) return;
    // Written aside and renamed over, so a crash leaves the old schedule or the new one.
    std::string temp = s.path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ToJson(s).dump(2) << '\n';
        // Pushes buffered data out before the check, so a write that fails late is noticed and the
        // old schedule is not replaced. The enclosing block then closes the file before the
        // rename.
        out.flush();
        if (!out) {
            log::Error("The notification schedule {} could not be written", s.path);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, s.path, ec);
    if (ec) log::Error("The notification schedule {} could not be saved: {}", s.path, ec.message());
}

// A permission that was never answered counts as not granted.
bool Granted(const std::string& permission) {
    auto it = S().permissions.find(permission);
    return it != S().permissions.end() && it->second;
}

// Importance 0 to 2 gives low, 3 normal, and 4 or more critical.
const char* Urgency(int importance) {
    if (importance <= 2) return "low";
    if (importance >= 4) return "critical";
    return "normal";
}

Json Describe(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"channel", n.channel},
            {"title", n.notification.title},
            {"text", n.notification.text},
            {"fireTime", FormatLocalTime(n.notification.fireTime)},
            {"intentData", n.notification.intentData}};
}

// The permission is looked up now, not when the notification was scheduled, so one granted in
// between still lets it show. Without it the outcome is journalled as not shown and no program
// starts. The caller has already removed the entry, so a failed delivery is not tried again.
void Deliver(const ScheduledNotification& n) {
    Json call = Call(kService, "deliver");
    call["notification"] = Describe(n);
    Desktop::record().Append(std::move(call));
    if (!Granted(Notifications::kPostPermission)) {
        Json j = Happened(kService, "delivered");
        j["id"] = n.id;
        j["shown"] = false;
        j["reason"] = "the permission is not granted";
        Desktop::record().Append(std::move(j));
        return;
    }
    // Stands when the channel is not in the list, which gives normal urgency.
    int importance = 3;
    for (const NotificationChannel& c : S().channels)
        if (c.id == n.channel) importance = c.importance;
    std::vector<std::string> argv{"notify-send", "--app-name=" + Settings::Current().productName,
                                  std::string("--urgency=") + Urgency(importance)};
    if (!n.notification.largeIcon.empty()) argv.push_back("--icon=" + n.notification.largeIcon);
    argv.push_back("--");  // title and text are never read as options
    argv.push_back(n.notification.title);
    argv.push_back(n.notification.text);
    // The callback takes a copy of the id because it may run after the caller's list of due
    // notifications is gone.
    int id = n.id;
    Desktop::launcher().Start(std::move(argv), [id](const LaunchResult& r) {
        Json j = Happened(kService, "delivered");
        j["id"] = id;
        j["shown"] = r.started && r.exited && r.exitCode == 0;
        j["exitCode"] = r.exitCode;
        if (!r.error.empty()) j["error"] = r.error;
        Desktop::record().Append(std::move(j));
        if (!r.started)
            log::Info("notify-send is not available ({}); the notification was only recorded", r.error);
        else if (!r.exited || r.exitCode != 0)
            log::Info("notify-send could not show a notification (exit code {})", r.exitCode);
    });
}

}  // namespace

bool Notifications::HasPermission(const std::string& permission) {
    return Granted(permission);
}

// Asks only if the permission is not yet granted, so a refusal can be asked again. The answer
// comes from the settings, read now but applied later on the main thread; HasPermission still
// returns false right after this call.
void Notifications::RequestPermission(const std::string& permission) {
    bool already = Granted(permission);
    Json call = Call(kService, "requestPermission");
    call["permission"] = permission;
    call["alreadyGranted"] = already;
    Desktop::record().Append(std::move(call));
    if (already) return;
    bool answer = Settings::Current().notifications.grantPermission;
    uint64_t gen = S().generation;
    MainThread::Post([gen, permission, answer] {
        // A Reset or Open since the request has started a new state, which this old answer must
        // not change.
        if (gen != S().generation) return;
        S().permissions[permission] = answer;
        Save();
        Json j = Happened(kService, "permissionAnswered");
        j["permission"] = permission;
        j["granted"] = answer;
        Desktop::record().Append(std::move(j));
    });
}

// Registering an id again replaces that channel in place, so its position in the list stays and
// later deliveries use the new importance.
void Notifications::RegisterChannel(const NotificationChannel& channel) {
    Json call = Call(kService, "registerChannel");
    call["channel"] = {{"id", channel.id},
                       {"name", channel.name},
                       {"description", channel.description},
                       {"importance", channel.importance}};
    Desktop::record().Append(std::move(call));
    auto& channels = S().channels;
    auto it = std::find_if(channels.begin(), channels.end(),
                           [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != channels.end())
        *it = channel;
    else
        channels.push_back(channel);
    Save();
}

// Returns the new id, or -1 for an unknown channel. The fire time is rounded down to a whole
// millisecond, so the entry in memory equals the one read back from the file. A refused call is
// journalled with the id it would have had, and that id goes to the next accepted one. A time
// already past is accepted and falls due at the next Update.
int Notifications::Schedule(const LocalNotification& notification, const std::string& channel) {
    State& s = S();
    ScheduledNotification n{s.nextId, channel, notification};
    // The schedule keeps local times to the millisecond.
    n.notification.fireTime -= n.notification.fireTime % device::kTicksPerMillisecond;
    bool known = std::any_of(s.channels.begin(), s.channels.end(),
                             [&](const NotificationChannel& c) { return c.id == channel; });
    Json call = Call(kService, "schedule");
    call["notification"] = Describe(n);
    call["accepted"] = known;
    Desktop::record().Append(std::move(call));
    if (!known) {
        log::Warn("A notification for the unregistered channel '{}' is not scheduled", channel);
        return -1;
    }
    ++s.nextId;
    s.scheduled.push_back(std::move(n));
    Save();
    return s.scheduled.back().id;
}

void Notifications::CancelAll() {
    Json call = Call(kService, "cancelAll");
    // Counted before the list is cleared, or the record would always say 0.
    call["cancelled"] = S().scheduled.size();
    Desktop::record().Append(std::move(call));
    S().scheduled.clear();
    Save();
}

std::vector<NotificationChannel> Notifications::channels() {
    return S().channels;
}

std::vector<ScheduledNotification> Notifications::scheduled() {
    return S().scheduled;
}

// A relative schedule file is placed under the data folder, an absolute one is used as it is. The
// path is stored only after reading, so nothing is saved over the file before a bad one has been
// copied aside.
void Notifications::Open(const std::string& dataDir) {
    Reset();
    State& s = S();
    fs::path p(Settings::Current().notifications.scheduleFile);
    if (p.is_relative()) p = fs::path(dataDir) / p;
    std::string path = p.string();

    std::error_code ec;
    if (fs::exists(p, ec)) {
        try {
            if (fs::is_directory(p, ec)) throw ScheduleError(path + ": the schedule file is a folder");
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in && !in.eof()) throw ScheduleError(path + ": cannot read the schedule file");
            // The parsed State carries generation 0. Putting the current number back stops an
            // answer requested under generation 0 from matching again.
            uint64_t gen = s.generation;
            s = Parse(text, path);
            s.generation = gen;
        } catch (const ScheduleError& e) {
            // Nothing is lost: the bad file stays beside the new schedule.
            fs::copy_file(p, path + ".bad", fs::copy_options::overwrite_existing, ec);
            log::Error("{}; it is kept as {}.bad and the schedule starts empty", e.what(), path);
            // A folder cannot be replaced by a schedule file, so saving is switched off for this
            // run.
            if (fs::is_directory(p, ec)) {
                s.path.clear();
                return;
            }
        }
    }
    s.path = path;

    // The game was not running when these fell due: a phone would have shown them then.
    device::Ticks now = device::LocalClock::Now();
    // Moves entries due by now to the back, keeping both groups in order. They are journalled as
    // missed and erased without being delivered, and the file is rewritten only if there were
    // some.
    auto missed =
        std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                              [&](const ScheduledNotification& n) { return n.notification.fireTime > now; });
    if (missed != s.scheduled.end()) {
        for (auto it = missed; it != s.scheduled.end(); ++it) {
            Json j = Happened(kService, "missed");
            j["notification"] = Describe(*it);
            Desktop::record().Append(std::move(j));
        }
        s.scheduled.erase(missed, s.scheduled.end());
        Save();
    }
}

// An entry whose time equals now is already due. Due entries are moved to a separate list first,
// so delivery does not walk the schedule itself.
void Notifications::Update() {
    State& s = S();
    if (s.scheduled.empty()) return;
    device::Ticks now = device::LocalClock::Now();
    std::vector<ScheduledNotification> due;
    for (auto it = s.scheduled.begin(); it != s.scheduled.end();) {
        if (it->notification.fireTime <= now) {
            due.push_back(std::move(*it));
            it = s.scheduled.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // Saved before delivery, so a crash while delivering does not bring the same notifications
    // back at the next start.
    Save();
    // After a long frame several may be due at once; they go out by fire time, and those with
    // equal times in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const ScheduledNotification& a, const ScheduledNotification& b) {
                         return a.notification.fireTime < b.notification.fireTime;
                     });
    for (const ScheduledNotification& n : due) Deliver(n);
}

// Clears the memory state, path included, but leaves the file alone. The generation is carried
// over and raised, since a fresh State would start at 0 again.
void Notifications::Reset() {
    State& s = S();
    uint64_t gen = s.generation + 1;
    s = State{};
    s.generation = gen;
}

Json Notifications::Dump() {
    return ToJson(S());
}

// Clamps to the range from 0 to kMaxTicks before converting, so negative ticks are written as the
// time of tick 0.
std::string FormatLocalTime(device::Ticks ticks) {
    device::Ticks clamped = std::clamp<device::Ticks>(ticks, 0, device::kMaxTicks);
    device::CivilTime c = device::ToCivil(clamped);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.millisecond);
    return buf;
}

// Takes exactly the form FormatLocalTime writes: 23 characters holding seven numbers. The extra %c
// catches leftovers: '2024-1-31T08:00:00.000x' also has 23 characters, but its x makes an eighth
// match and the text is refused.
std::optional<device::Ticks> ParseLocalTime(const std::string& text) {
    device::CivilTime c;
    char tail = 0;
    if (text.size() != 23 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &c.year, &c.month,
                                         &c.day, &c.hour, &c.minute, &c.second, &c.millisecond, &tail) != 7)
        return std::nullopt;
    return device::TryToTicks(c);
}

}  // namespace engine::services::desktop
