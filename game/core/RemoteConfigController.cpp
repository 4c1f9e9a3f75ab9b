/*
 * Loads remote settings through a chain of asynchronous steps: dependency check, fetch, activation
 * request, then copying keys into fields. Init and Reinit start the same chain with different
 * endings: the first attempt raises isInit, while the retry makes the advertising service
 * initialise again. Three flags carry the state between callbacks: isFetching marks an attempt
 * under way, IsFetch a successful fetch, and isInit the end of the first attempt. Each failing
 * path must clear isFetching, or regaining focus would never start a retry.
 */
#include "game/core/RemoteConfigController.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/services/RemoteConfig.h"
#include "game/core/StaticState.h"
#include "game/services/AdsControl.h"
#include "game/services/FirebaseAnalyticsControl.h"

namespace game {

namespace {

using engine::services::DependencyStatus;
using engine::services::RemoteConfig;

struct RemoteConfigState {
    engine::Ref<RemoteConfigController> instance;
};

// A task that has gone, has not completed or reports any other status counts as unavailable, so
// callers need only one failure branch.
bool Available(const std::weak_ptr<engine::services::ResultTask<DependencyStatus>>& weak) {
    auto check = weak.lock();
    return check && check->isCompleted() && check->result() == DependencyStatus::Available;
}

}  // namespace

void RemoteConfigController::RegisterType() {
    using C = RemoteConfigController;
    engine::Registry::Register<C>("RemoteConfigController")
        .Field("IsFetch", &C::IsFetch)
        .Field("isInit", &C::isInit)
        .Field("isFetching", &C::isFetching)
        .Field("my_mediation", &C::my_mediation)
        .Field("my_mediation_native", &C::my_mediation_native)
        .Field("ads_config", &C::ads_config)
        .Field("spin_config", &C::spin_config)
        .Field("native_config_endgame", &C::native_config_endgame)
        .Field("adaptive_banner", &C::adaptive_banner)
        .Field("indexOpenMode", &C::indexOpenMode)
        .Field("event_Noel", &C::event_Noel)
        .Field("collap_Banner", &C::collap_Banner)
        .Field("collap_Banner_New", &C::collap_Banner_New)
        .Field("isStart", &C::isStart)
        .Method("Init", &C::Init)
        .Method("Reinit", &C::Reinit);
}

engine::Ref<RemoteConfigController> RemoteConfigController::instance() {
    return StaticState<RemoteConfigState>().instance;
}

engine::Ref<RemoteConfigController> RemoteConfigController::GetInstance() {
    // This relies on Awake having filled the shared instance by the time AddComponent returns,
    // because the result is read from there and not from the new component.
    if (!instance())
        engine::GameObject::Create("RemoteConfigController")->AddComponent<RemoteConfigController>();
    return instance();
}

void RemoteConfigController::Awake() {
    // The latest component to awaken becomes the instance, replacing any earlier one.
    StaticState<RemoteConfigState>().instance = engine::Ref<RemoteConfigController>(this);
}

void RemoteConfigController::Start() {
    isStart = true;
}

void RemoteConfigController::OnApplicationFocus(bool focus) {
    if (!isStart || !focus) return;
    if (IsFetch) {
        if (isFetching) return;
        // After a successful fetch, regained focus goes to the advertising service instead of
        // starting another fetch.
        if (auto ads = AdsControl::instance()) ads->CheckOnPause();
        return;
    }
    // Since isFetching starts out true, a focus event that comes before Init has run cannot start
    // a retry ahead of the first attempt.
    if (!isFetching) Reinit();
}

void RemoteConfigController::Init() {
    engine::log::DebugText("Init RemoteConfig");
    IsFetch = false;
    isFetching = true;
    auto check = RemoteConfig::CheckDependencies();
    // The callback holds the task weakly, because a task owning a callback that owns the task
    // would keep both alive for good.
    std::weak_ptr<engine::services::ResultTask<DependencyStatus>> weak = check;
    check->OnCompleted(engine::Action(*this, [this, weak] {
        auto analytics = FirebaseAnalyticsControl::Instance();
        // Analytics is ready once the check has ended, whatever it found.
        if (analytics) analytics->isReady = true;
        if (Available(weak)) {
            Fetch();
        } else {
            // The first attempt counts as finished even without the service, so the start-up scene
            // can go on with the values set in the scene.
            isInit = true;
            engine::log::DebugText("Remote load failed");
            isFetching = false;
        }
        // Called after either outcome; when the service is available this does not wait for the
        // fetch just started.
        if (analytics) analytics->CallEndSS();
    }));
}

void RemoteConfigController::Reinit() {
    engine::log::DebugText("Reinit RemoteConfig");
    IsFetch = false;
    // Raised before the check is requested, so another focus event during the wait does not begin
    // a second retry.
    isFetching = true;
    auto check = RemoteConfig::CheckDependencies();
    std::weak_ptr<engine::services::ResultTask<DependencyStatus>> weak = check;
    check->OnCompleted(engine::Action(*this, [this, weak] {
        if (Available(weak)) {
            engine::log::DebugText("Remote Reload true");
            ReFetch();
        } else {
            engine::log::DebugText("Remote Reload failed");
            isFetching = false;
        }
    }));
}

void RemoteConfigController::InitData() {
    Fetch();
}

void RemoteConfigController::Fetch() {
    // A cache expiry of zero: always ask the source.
    auto task = RemoteConfig::Fetch(0);
    std::weak_ptr<engine::services::ServiceTask> weak = task;
    task->OnCompleted(engine::Action(*this, [this, weak] {
        auto t = weak.lock();
        if (!t || !t->isCompleted()) {
            engine::log::DebugText("Fetch failed");
            // Set on failure as well, because start-up waits for the attempt to end and not for it
            // to succeed.
            isInit = true;
            // Init clears IsFetch, so a failed first fetch stops here. If an earlier fetch had
            // succeeded, as is possible when InitData is called later, the keys are copied again.
            if (!IsFetch) {
                isFetching = false;
                return;
            }
        } else {
            engine::log::DebugText("Fetch completed");
            IsFetch = true;
        }
        AfterFetch(false);
    }));
}

void RemoteConfigController::ReFetch() {
    auto task = RemoteConfig::Fetch(0);
    std::weak_ptr<engine::services::ServiceTask> weak = task;
    task->OnCompleted(engine::Action(*this, [this, weak] {
        auto t = weak.lock();
        if (!t || !t->isCompleted()) {
            engine::log::DebugText("ReFetch failed");
            // Unlike Fetch, a failure here leaves isInit alone, since that flag belongs to the
            // first attempt.
            if (!IsFetch) {
                isFetching = false;
                return;
            }
        } else {
            engine::log::DebugText("ReFetch completed");
            IsFetch = true;
        }
        AfterFetch(true);
    }));
}

void RemoteConfigController::AfterFetch(bool retry) {
    // The activation is requested and not awaited: the keys are read at once.
    RemoteConfig::Activate();
    if (retry) {
        RefrectPropertiesAgain();
        // The advertising service is initialised only after the copy, so that it reads the new
        // records and not the old ones.
        if (auto ads = AdsControl::instance()) ads->Init();
    } else {
        RefrectProperties();
    }
    // Cleared last, so CheckFetch and the focus handler see the attempt as running until the
    // fields are filled.
    isFetching = false;
}

engine::services::ConfigValue RemoteConfigController::GetValue(const std::string& key) {
    return RemoteConfig::GetValue(key);
}

void RemoteConfigController::RefrectProperties() {
    CopyKeys();
    // Raised after the copy, so code that waits for isInit finds the fields already updated.
    isInit = true;
}

void RemoteConfigController::RefrectPropertiesAgain() {
    CopyKeys();
}

void RemoteConfigController::CopyKeys() {
    CopyText("ads_config", ads_config);
    CopyText("my_mediation", my_mediation);
    CopyText("my_mediation_native", my_mediation_native);
    CopyText("spin_config", spin_config);
    CopyInteger("indexOpenMode", indexOpenMode);
    CopyText("native_config_endgame", native_config_endgame);
    CopyInteger("adaptive_banner", adaptive_banner);
    CopyInteger("event_Noel", event_Noel);
    CopyText("collap_Banner", collap_Banner);
    CopyText("collap_Banner_New", collap_Banner_New);
}

void RemoteConfigController::CopyText(const char* key, std::string& field) {
    // Each key on its own: a read that fails leaves its field alone and the others go on.
    try {
        // A value without a text form becomes empty text here and so leaves the field unchanged,
        // just as an empty one does.
        const std::string text = GetValue(key).AsString().value_or("");
        // An empty text keeps the scene's value.
        if (!text.empty()) field = text;
    } catch (const std::exception&) {
    }
}

void RemoteConfigController::CopyInteger(const char* key, int& field) {
    try {
        const engine::services::ConfigValue value = GetValue(key);
        // The service reports 0 for a key it lacks, and that 0 is taken like any number.
        if (value.missing()) {
            field = 0;
            return;
        }
        const std::optional<double> number = value.AsDouble();
        if (!number) return;  // no number form: the read failed
        // The fraction is dropped before the range test: 2.9 gives 2, -2.9 gives -2, and
        // 2147483647.5 still fits as 2147483647, while 2147483648 is refused.
        const double whole = std::trunc(*number);
        // The finite test is needed on its own because NaN compares false with both limits and
        // would otherwise reach the cast.
        if (!std::isfinite(whole) || whole < std::numeric_limits<int>::min() ||
            whole > std::numeric_limits<int>::max()) {
            // No 32-bit integer means this number; the field keeps what it held.
            engine::log::DebugText(std::string("Remote value ") + key +
                                   " is outside the integer range; kept " + std::to_string(field));
            return;
        }
        // The checks above must come first, since converting a floating-point number that int
        // cannot represent is undefined behaviour.
        field = static_cast<int>(whole);
    } catch (const std::exception&) {
    }
}

}  // namespace game
