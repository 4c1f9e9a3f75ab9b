/*
 * Checks desktop notifications, the review flow and the URL opener against a data folder, a local
 * clock that moves only when a test moves it, and stub programs put on PATH. A test opens the data
 * folder, calls a service, runs frames so pending work can finish, then looks at return values,
 * the saved notifications.json, the records in desktop.jsonl and the arguments the stubs wrote
 * down. PATH and the local clock are shared by the whole process, so the fixture installs both and
 * puts them back. Restarting means resetting the services and opening the same folder again, so
 * what survives must have come from disk.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/device/FixedClockSource.h"
#include "engine/device/LocalClock.h"
#include "engine/log/Log.h"
#include "engine/services/desktop/Notifications.h"
#include "engine/services/desktop/Review.h"
#include "engine/services/desktop/UrlOpener.h"

using namespace engine;
using namespace engine::services;
using namespace engine::services::desktop;
using services_test::ReadLines;
using services_test::ReadText;
using services_test::WriteText;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Desktop programs replaced by recording stubs: a folder put first on PATH holding scripts that
// append one line per run, each argument in brackets.
class StubPrograms {
  public:
    // PATH is read here, before Only or First can change it, so the destructor has the value from
    // before the test to restore.
    explicit StubPrograms(const std::filesystem::path& dir) : dir_(dir / "bin") {
        std::filesystem::create_directories(dir_);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
    }
    ~StubPrograms() { setenv("PATH", oldPath_.c_str(), 1); }

    // The first printf writes the arguments and the second ends the line, so a run with a b and c
    // leaves "[a b][c]". The brackets show where one argument stops, which is how tests tell one
    // argument with spaces from several. Both writes append, so repeated runs add lines instead of
    // replacing them.
    void Add(const std::string& name) {
        std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done >> '" + Output(name) +
                             "'\nprintf '\\n' >> '" + Output(name) + "'\n";
        WriteText((dir_ / name).string(), script);
        // Without the execute bit a PATH search would not run the script.
        chmod((dir_ / name).c_str(), 0755);
    }
    // Removing a name that was not added is harmless, since the call then just returns false. The
    // log of earlier runs is a separate file and stays.
    void Remove(const std::string& name) { std::filesystem::remove(dir_ / name); }
    // Only the stubs' folder on PATH (a program not added there is absent) or it first.
    void Only() { setenv("PATH", dir_.c_str(), 1); }
    void First() { setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1); }

    // Gives one string per run, in the order written, by splitting at the newline the script
    // prints last. An argument that itself holds a newline would show up as two entries.
    std::vector<std::string> Runs(const std::string& name) const {
        std::vector<std::string> lines;
        std::string text = ReadText(Output(name));
        for (size_t start = 0; start < text.size();) {
            size_t nl = text.find('\n', start);
            lines.push_back(text.substr(start, nl - start));
            start = nl + 1;
        }
        return lines;
    }

  private:
    // The log sits beside the script as name.runs, so programs do not mix their runs.
    std::string Output(const std::string& name) const { return (dir_ / (name + ".runs")).string(); }
    std::filesystem::path dir_;
    std::string oldPath_;
};

class DesktopTest : public services_test::ServicesTest {
  public:
    // The clock is set to 08:00 on 5 March 2024 before the scope installs it, so services opened
    // later in a test start from that time. The base setup runs first because the folders below
    // are built on its state.
    void SetUp() override {
        ServicesTest::SetUp();
        clock_source_ = std::make_shared<device::FixedClockSource>(0, 60);
        clock_source_->SetLocal(device::ToTicks(2024, 3, 5, 8, 0));
        scope_ = std::make_unique<device::LocalClock::Scope>(clock_source_);
        std::filesystem::create_directories(dir_);
        stubs_ = std::make_unique<StubPrograms>(dir_);
    }
    // PATH goes back first, while the stub folder may still exist. The clock scope goes last, so
    // the base teardown still runs under the fixed clock.
    void TearDown() override {
        stubs_.reset();
        ServicesTest::TearDown();
        scope_.reset();
    }
    // A restart: the services forget everything and read the data folder again.
    void Restart() {
        Services::Reset();
        OpenDataDir();
    }
    // Keeps the journal's order, which lets tests compare whole sequences and use back() for the
    // latest record of one service.
    std::vector<nlohmann::json> Records(const std::string& service) const {
        std::vector<nlohmann::json> out;
        for (auto& j : ReadLines(File("desktop.jsonl")))
            if (j["service"] == service) out.push_back(j);
        return out;
    }
    void RegisterDefaultChannel() {
        Notifications::RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
    }
    // Fills in the same title and icons for every test, so these are the values to expect in the
    // saved file and in the notify-send arguments.
    LocalNotification At(device::Ticks fire, const std::string& text, const std::string& intent) {
        return LocalNotification{"Skyroll", text, "smallicon", "largeicon", fire, intent};
    }

    std::shared_ptr<device::FixedClockSource> clock_source_;
    std::unique_ptr<device::LocalClock::Scope> scope_;
    std::unique_ptr<StubPrograms> stubs_;
};

// ---- notifications

TEST_F(DesktopTest, TheScheduleIsKeptAcrossARestartAndCancelledWhole) {
    OpenDataDir();
    RegisterDefaultChannel();
    device::Ticks base = device::ToTicks(2024, 3, 5, 8, 0);
    // 0.167 days is 4 h 0 min 28.8 s, hence the 12:00:28.800 expected below. As a float the value
    // is slightly smaller, about 14428799.63 ms, so the expected text also depends on rounding to
    // the nearest millisecond rather than cutting off.
    EXPECT_EQ(Notifications::Schedule(At(device::AddDays(base, static_cast<double>(0.167f)), "noon", "d0"),
                                      "default_channel"),
              1);
    EXPECT_EQ(Notifications::Schedule(At(device::AddDays(base, 0.5), "evening", "d0-1"), "default_channel"),
              2);
    // An unregistered channel gives -1 and stores nothing, so the file read below still holds two
    // entries.
    EXPECT_EQ(Notifications::Schedule(At(base + 1, "elsewhere", "x"), "no_such_channel"), -1);
    // No temporary file may be left beside the schedule once a save is over.
    EXPECT_FALSE(std::filesystem::exists(File("notifications.json.tmp")));

    nlohmann::json file = nlohmann::json::parse(ReadText(File("notifications.json")));
    ASSERT_EQ(file["scheduled"].size(), 2u);
    EXPECT_EQ(file["scheduled"][0]["fireTime"], "2024-03-05T12:00:28.800") << "local time to the millisecond";
    EXPECT_EQ(file["scheduled"][0]["intentData"], "d0");
    EXPECT_EQ(file["scheduled"][1]["fireTime"], "2024-03-05T20:00:00.000");

    Restart();
    auto kept = Notifications::scheduled();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].id, 1);
    EXPECT_EQ(kept[0].channel, "default_channel");
    EXPECT_EQ(kept[0].notification.text, "noon");
    EXPECT_EQ(kept[0].notification.largeIcon, "largeicon");
    // Half a day is a whole number of milliseconds, so this time comes back from the file's
    // millisecond text exactly.
    EXPECT_EQ(kept[1].notification.fireTime, device::AddDays(base, 0.5));
    ASSERT_EQ(Notifications::channels().size(), 1u);
    EXPECT_EQ(Notifications::channels()[0].description, "Generic notifications");

    Notifications::CancelAll();
    // Ids 1 and 2 were handed out before the restart, so 3 shows that neither CancelAll nor the
    // restart resets the counter, and that the refused call used up no id.
    EXPECT_EQ(Notifications::Schedule(At(device::AddDays(base, 1.0), "tomorrow", "d1"), "default_channel"), 3)
        << "ids go on after a restart";
    // Restarting after this shows that the cancellation reached the disk, not just memory.
    Notifications::CancelAll();
    Restart();
    EXPECT_TRUE(Notifications::scheduled().empty());
}

TEST_F(DesktopTest, ADueNotificationIsShownThroughNotifySendWithEveryTextAsOneArgument) {
    stubs_->Add("notify-send");
    stubs_->First();
    OpenDataDir();
    Frame();
    EXPECT_FALSE(Notifications::HasPermission(Notifications::kPostPermission));
    // The answer comes in a later frame, not inside the call, so a frame must run before the
    // permission reads as granted.
    Notifications::RequestPermission(Notifications::kPostPermission);
    Frame();
    EXPECT_TRUE(Notifications::HasPermission(Notifications::kPostPermission));
    Notifications::RequestPermission(Notifications::kPostPermission);  // granted: not asked again
    RegisterDefaultChannel();
    device::Ticks fire = device::ToTicks(2024, 3, 5, 8, 0, 1, 500);
    // The text holds quotes, a semicolon, a double dash and a variable name, which a shell would
    // split or expand. The stub must receive it unchanged inside one pair of brackets.
    Notifications::Schedule(At(fire, "Come back; \"now\" -- it's $HOME", "d0"), "default_channel");

    // One tick before the fire time, even several frames must leave the entry scheduled; at
    // exactly the fire time it is due.
    clock_source_->SetLocal(fire - 1);
    Frames(3);
    EXPECT_EQ(Notifications::scheduled().size(), 1u) << "not due a tick early";
    clock_source_->SetLocal(fire);
    Frames(2);
    EXPECT_TRUE(Notifications::scheduled().empty());
    // The bare -- ends the options, so a title or text starting with a dash is not read as one.
    EXPECT_THAT(stubs_->Runs("notify-send"),
                ElementsAre("[--app-name=Skyroll][--urgency=normal][--icon=largeicon][--][Skyroll]"
                            "[Come back; \"now\" -- it's $HOME]"));

    auto records = Records("notifications");
    // A record carries either "call", for something the game asked, or "event", for something that
    // happened afterwards. Merging the two gives one timeline; the second requestPermission has no
    // permissionAnswered after it because the permission was already granted.
    std::vector<std::string> seen;
    for (auto& j : records)
        seen.push_back(j.contains("call") ? j["call"].get<std::string>() : j["event"].get<std::string>());
    EXPECT_THAT(seen, ElementsAreArray({"requestPermission", "permissionAnswered", "requestPermission",
                                        "registerChannel", "schedule", "deliver", "delivered"}));
    EXPECT_EQ(records[2]["alreadyGranted"], true);
    EXPECT_EQ(records.back()["shown"], true);
    EXPECT_TRUE(nlohmann::json::parse(ReadText(File("notifications.json")))["scheduled"].empty());
}

// Each case takes away one condition: first the permission is refused though the stub exists, then
// it is granted but the program is absent. The record has to tell them apart, with "reason" for
// the first and "error" for the second.
TEST_F(DesktopTest, WithoutThePermissionOrWithoutNotifySendADeliveryIsOnlyRecorded) {
    struct Case {
        bool grant;
        bool stubPresent;
        const char* why;
    };
    for (const Case& c : {Case{false, true, "reason"}, Case{true, false, "error"}}) {
        SCOPED_TRACE(c.why);
        Configure([&](Settings& s) { s.notifications.grantPermission = c.grant; });
        if (c.stubPresent)
            stubs_->Add("notify-send");
        else
            stubs_->Remove("notify-send");
        // With only the stub folder on PATH, a notify-send installed on the machine cannot be
        // found, so the second case really has no program to run.
        stubs_->Only();
        Restart();
        Frame();
        Notifications::RequestPermission(Notifications::kPostPermission);
        Frame();
        EXPECT_EQ(Notifications::HasPermission(Notifications::kPostPermission), c.grant);
        RegisterDefaultChannel();
        // Read afresh in each round, because the previous round has moved the clock on.
        device::Ticks now = device::LocalClock::Now();
        Notifications::Schedule(At(now + device::kTicksPerSecond, "hello", "d1"), "default_channel");
        clock_source_->Advance(device::kTicksPerSecond);
        Frames(2);
        EXPECT_TRUE(stubs_->Runs("notify-send").empty());
        auto delivered = Records("notifications").back();
        EXPECT_EQ(delivered["event"], "delivered");
        EXPECT_EQ(delivered["shown"], false);
        EXPECT_TRUE(delivered.contains(c.why));
        // The channel and other saved state would otherwise carry over into the next case.
        std::filesystem::remove(File("notifications.json"));
    }
}

TEST_F(DesktopTest, NotificationsThatFellDueWhileTheGameWasNotRunningAreDroppedAsMissed) {
    OpenDataDir();
    RegisterDefaultChannel();
    device::Ticks now = device::LocalClock::Now();
    Notifications::Schedule(At(now + device::kTicksPerHour, "soon", "d0"), "default_channel");
    Notifications::Schedule(At(now + 3 * device::kTicksPerHour, "later", "d1"), "default_channel");
    // Reset and open are called separately here, unlike in Restart, so the clock can move while
    // nothing is running. Two hours pass: the entry due after one hour is missed, the one due
    // after three stays.
    Services::Reset();
    clock_source_->Advance(2 * device::kTicksPerHour);
    OpenDataDir();
    ASSERT_EQ(Notifications::scheduled().size(), 1u);
    EXPECT_EQ(Notifications::scheduled()[0].notification.intentData, "d1");
    // No frame has run since the folder was opened, so the missed record is written while the
    // schedule is being loaded.
    auto missed = Records("notifications").back();
    EXPECT_EQ(missed["event"], "missed");
    EXPECT_EQ(missed["notification"]["intentData"], "d0");
}

// Each text breaks one rule of the format, and the message must give the path of the bad value,
// such as scheduled[0].id. A quoted "1" is refused as an id, not converted.
TEST_F(DesktopTest, ABadScheduleFileIsAnErrorNamingTheFileAndIsKeptAside) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ not json", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"scheduled": {}})", "'scheduled' must be a list"},
        {R"({"scheduled": [{"id": 1, "channel": "c", "fireTime": "tomorrow"}]})",
         "'scheduled[0].fireTime' must be"},
        {R"({"scheduled": [{"id": "1", "channel": "c", "fireTime": "2024-03-05T08:00:00.000"}]})",
         "'scheduled[0].id' must be a whole number"},
        {R"({"scheduled": [{"id": 1, "fireTime": "2024-02-30T08:00:00.000"}]})",
         "'scheduled[0].channel' is missing"},
        {R"({"permissions": {"p": 1}})", "'permissions.p' must be true or false"},
        {R"({"channels": [{"name": "x"}]})", "'channels[0].id' is missing"},
    };
    for (const auto& [text, names] : cases) {
        SCOPED_TRACE(text);
        WriteText(File("notifications.json"), text);
        // The capture has to exist before the restart, because the error is logged while the file
        // is read.
        log::Capture capture;
        Restart();
        EXPECT_TRUE(capture.ContainsSubstring(File("notifications.json") + ": "));
        EXPECT_TRUE(capture.ContainsSubstring(names));
        EXPECT_TRUE(Notifications::scheduled().empty());
        EXPECT_EQ(ReadText(File("notifications.json.bad")), text) << "nothing is lost";
    }
    // Registering a channel saves at once, so the restart finds exactly this one, with nothing
    // carried over from the bad files.
    RegisterDefaultChannel();
    Restart();
    EXPECT_EQ(Notifications::channels().size(), 1u) << "the next save writes a good file";
}

// ---- the review stand-in

struct ReviewCase {
    // The frame counts say how many frames after the call each step completes; an error of 0 means
    // success.
    int requestFrames, requestError, launchFrames, launchError;
};

class ReviewTest : public DesktopTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewTest, RequestAndLaunchCompleteAfterTheirFramesWithTheirCodes) {
    const ReviewCase& c = GetParam();
    Configure([&](Settings& s) {
        s.review.requestFrames = c.requestFrames;
        s.review.requestError = c.requestError;
        s.review.launchFrames = c.launchFrames;
        s.review.launchError = c.launchError;
        s.review.token = "token-7";
    });
    OpenDataDir();
    Frame();
    ReviewManager manager;
    int start = Time::frameCount();
    ReviewHandle request = manager.RequestReviewFlow();
    int requestDone = -1;
    request->OnCompleted(Action::Unbound([&] { requestDone = Time::frameCount(); }));
    // Two frames more than needed are run, so the callback's frame number is a real check. With
    // requestFrames 3 it must be start + 3, although the run goes on to start + 5.
    Frames(c.requestFrames + 2);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(requestDone, start + c.requestFrames);
    EXPECT_EQ(request->error(), c.requestError);
    // A failed request carries an empty token. The launch below still accepts that info and ends
    // with its own code, as in the case with -100 and then 0.
    EXPECT_EQ(request->info().token, c.requestError == 0 ? "token-7" : "");

    start = Time::frameCount();
    ReviewHandle launch = manager.LaunchReviewFlow(request->info());
    // Stops one frame short to prove the launch is not early. With launchFrames 1 no frame runs
    // here, so the handle must still be pending right after the call.
    Frames(c.launchFrames - 1);
    EXPECT_FALSE(launch->isDone());
    Frame();
    ASSERT_TRUE(launch->isDone());
    EXPECT_EQ(launch->error(), c.launchError);
    EXPECT_EQ(launch->succeeded(), c.launchError == 0);

    std::vector<std::string> seen;
    // Call records have no "error" field and so read as 0, while completion records show the
    // configured code.
    for (auto& j : Records("review"))
        seen.push_back((j.contains("call") ? j["call"] : j["event"]).get<std::string>() + " " +
                       std::to_string(j.value("error", 0)));
    EXPECT_THAT(seen, ElementsAre("requestReviewFlow 0", "requestCompleted " + std::to_string(c.requestError),
                                  "launchReviewFlow 0", "launchCompleted " + std::to_string(c.launchError)));
}

INSTANTIATE_TEST_SUITE_P(Codes, ReviewTest,
                         ::testing::Values(ReviewCase{1, 0, 1, 0}, ReviewCase{3, 0, 5, -2},
                                           ReviewCase{2, -100, 1, 0}));

// ---- opening addresses

TEST_F(DesktopTest, OnlyHttpHttpsAndStoreAddressesAreAccepted) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // The web entries need a host, and upper case in the scheme is fine. A store address must be
    // exactly details?id= plus a dotted package name: an empty part, a part starting with a digit
    // or an extra parameter is refused. A leading -e or a line break also rules an address out.
    const std::vector<Case> cases = {
        {"https://skyroll.example.org/policy/", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/a?b=c#d", true},
        {"market://details?id=org.skyroll.game", true},
        {"market://details?id=org.skyroll_2.more_games", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-e https://example.org", false},
        {"market://search?q=balls", false},
        {"market://details?id=org..game", false},
        {"market://details?id=org.game&referrer=x", false},
        {"market://details?id=1org.game", false},
        {"https://example.org/\nsecond line", false},
        {"", false},
    };
    OpenDataDir();
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsAccepted(c.address), c.accepted) << c.address;

    log::Capture capture;
    EXPECT_FALSE(UrlOpener::Open("intent://scan/?token=secret-value#Intent;end"));
    EXPECT_FALSE(UrlOpener::Open("ftp://host/x?password=hunter2\nforged log line"));
    for (const std::string& line : capture.Texts()) {
        EXPECT_THAT(line, Not(HasSubstr("secret-value")));
        EXPECT_THAT(line, Not(HasSubstr("hunter2")));
        EXPECT_THAT(line, Not(HasSubstr("\n")));
    }
    EXPECT_TRUE(capture.ContainsSubstring("Refused to open the address intent://scan/ "));
    // Just the two Open calls are here, so the IsAccepted checks above left no records.
    auto refused = Records("url");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["address"], "intent://scan/");
    EXPECT_EQ(refused[0]["accepted"], false);
}

TEST_F(DesktopTest, TheOpenerGetsTheAddressAsOneArgumentNeverThroughAShell) {
    stubs_->Add("xdg-open");
    stubs_->First();
    OpenDataDir();
    // Starting a program has to be switched on; the headless test below relies on it being off.
    UrlOpener::SetStartsOpener(true);
    Frame();
    // If a shell saw this address, the touch command would create the file that is checked for
    // below. Spaces and quotes do not make an address unacceptable, so it does reach the opener.
    const std::string tricky = "https://example.org/a b;touch '" + File("pwned") + "' \"$(id)\"?q=1&r=`id`";
    EXPECT_TRUE(UrlOpener::Open(tricky));
    EXPECT_TRUE(UrlOpener::Open("market://details?id=org.skyroll.moregames"));
    Frames(2);
    EXPECT_THAT(stubs_->Runs("xdg-open"),
                ElementsAre("[" + tricky + "]", "[market://details?id=org.skyroll.moregames]"));
    EXPECT_FALSE(std::filesystem::exists(File("pwned")));
    auto records = Records("url");
    // Two opens and two exits. Both opens come first because no frame runs between them, so index
    // 2 is the first exit.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["address"], tricky) << "the journal keeps the whole address";
    EXPECT_EQ(records[0]["started"], true);
    EXPECT_EQ(records[2]["event"], "openerExited");
    EXPECT_EQ(records[2]["exitCode"], 0);
}

TEST_F(DesktopTest, HeadlessAnAcceptedAddressIsOnlyRecorded) {
    // The stub is on PATH although it must not run, so an opener started by mistake would leave a
    // trace in its log.
    stubs_->Add("xdg-open");
    stubs_->First();
    OpenDataDir();
    Frame();
    EXPECT_FALSE(UrlOpener::startsOpener());
    EXPECT_TRUE(UrlOpener::Open("https://skyroll.example.org/policy/"));
    Frames(3);
    EXPECT_TRUE(stubs_->Runs("xdg-open").empty());
    auto records = Records("url");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["started"], false);

    // The dump shows the same single record as the journal, next to the current notification
    // state.
    nlohmann::ordered_json dump = Services::Dump();
    ASSERT_EQ(dump["records"].size(), 1u);
    EXPECT_EQ(dump["records"][0]["address"], "https://skyroll.example.org/policy/");
    EXPECT_TRUE(dump["notifications"]["scheduled"].empty());
}

}  // namespace
