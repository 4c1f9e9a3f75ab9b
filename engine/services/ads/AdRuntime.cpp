/*
 * Holds the sandbox data and journal behind the ad services and turns a show into timed steps.
 * Play either queues a failure or claims the single full-screen slot and queues an opening and an
 * end. Finish performs that end, whether the time ran out or CloseOpenAd came first. Delayed work
 * goes through At, whose generation check lets Reset drop what is still pending.
 */
#include "engine/services/ads/AdRuntime.h"

#include <filesystem>
#include <future>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/services/Settings.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine::services::ads {

namespace {
// An already completed future, so that what Expect is given to wait for is the due time alone.
std::shared_future<void> Ready() {
    std::promise<void> p;
    p.set_value();
    return p.get_future().share();
}
}  // namespace

AdRuntime& AdRuntime::Get() {
    static AdRuntime r;
    return r;
}

void AdRuntime::Open(const std::string& dataDir) {
    const Settings& s = Settings::Current();
    record_.Open(dataDir, s.ads.journal);

    // Restored first, so the early returns and a failed load below leave the built-in behaviour,
    // not the previous run's data.
    sandbox_ = AdSandbox{};
    if (s.ads.sandboxFile.empty()) return;
    std::filesystem::path path(s.ads.sandboxFile);
    if (path.is_relative()) path = std::filesystem::path(dataDir) / path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log::Debug("No ad sandbox file; every ad unit fills with the built-in behaviour");
        return;
    }
    try {
        sandbox_ = AdSandbox::Load(path.string());
    } catch (const AdSandboxError& e) {
        log::Error("{}; the ad services use the built-in behaviour", e.what());
        nlohmann::ordered_json body = EventRecord("sandbox", "error");
        body["message"] = e.what();
        Record(std::move(body));
    }
}

void AdRuntime::Reset() {
    record_.Close();
    sandbox_ = AdSandbox{};
    ++generation_;
    showing_ = false;
    paused_ = false;
    open_.reset();
    ending_.reset();
}

Nanos AdRuntime::DueIn(int extraMs) const {
    int latency = Settings::Current().ads.latencyMs;
    // Milliseconds to nanoseconds: a latency of 20 plus an extra 30 lands 50,000,000 ns from now.
    return Time::realtimeNs() + static_cast<Nanos>(latency + extraMs) * 1'000'000;
}

void AdRuntime::At(Nanos due, std::function<void()> fn) {
    uint64_t gen = generation_;
    MainThread::Expect(Ready(), due, [this, gen, fn = std::move(fn)] {
        if (gen == generation_) fn();
    });
}

void AdRuntime::Play(const UnitBehaviour& unit, Showing showing) {
    Nanos opens = DueIn(0);
    if (showing_ || unit.outcome == ShowOutcome::Failed) {
        AdError error =
            showing_ ? AdError{6, "AlreadyShowing", "Another full-screen ad is showing."} : unit.showError;
        At(opens, [failed = std::move(showing.failed), error] { failed(error); });
        return;
    }
    showing_ = true;  // from the call on, so a second show in the same frame fails
    // Has to be read before the callback is moved into the ending below, which leaves
    // showing.rewarded unspecified.
    bool reward = unit.outcome == ShowOutcome::Completed && showing.rewarded;
    Nanos closes = opens + static_cast<Nanos>(unit.showMs) * 1'000'000;
    auto ending = std::make_shared<Ending>();
    ending->rewarded = std::move(showing.rewarded);
    ending->closed = std::move(showing.closed);
    At(opens,
       [this, opened = std::move(showing.opened), ending, open = OpenAd{showing.format, closes, reward}] {
           open_ = open;
           ending_ = ending;
           PauseApp();
           opened();
       });
    At(closes, [this, reward, ending] { Finish(*ending, reward); });
}

void AdRuntime::Finish(Ending& ending, bool reward) {
    // After an early close the timed end still arrives; this makes it do nothing, even if another
    // ad is open by then.
    if (ending.done) return;
    ending.done = true;
    if (ending_.get() == &ending) {
        open_.reset();
        ending_.reset();
    }
    if (reward) ending.rewarded();
    // The slot is freed after the reward but before the close, so a close handler can show the
    // next ad while a reward handler still gets AlreadyShowing.
    showing_ = false;
    ResumeApp();
    ending.closed();
}

void AdRuntime::CloseOpenAd() {
    if (!open_ || !ending_) return;
    Record(EventRecord("panel", "close"));
    // Finish clears ending_ while still using the object, so this copy keeps it alive.
    auto ending = ending_;
    Finish(*ending, false);
}

void AdRuntime::PauseApp() {
    if (!Settings::Current().ads.pauseAppForFullScreen) return;
    paused_ = true;
    Record(EventRecord("app", "pause"));
    Runtime::Get().BroadcastPause(true);
}

void AdRuntime::ResumeApp() {
    // Tests the flag, not the setting, so a resume is sent only to match an earlier pause.
    if (!paused_) return;
    paused_ = false;
    Record(EventRecord("app", "resume"));
    Runtime::Get().BroadcastPause(false);
}

nlohmann::ordered_json CallRecord(const char* service, const char* call) {
    nlohmann::ordered_json j;
    j["service"] = service;
    j["call"] = call;
    return j;
}

nlohmann::ordered_json EventRecord(const char* service, const char* event) {
    nlohmann::ordered_json j;
    j["service"] = service;
    j["event"] = event;
    return j;
}

}  // namespace engine::services::ads
