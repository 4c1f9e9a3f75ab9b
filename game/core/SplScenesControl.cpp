/*
 * Drives the start-up bar from Update. StartRoutine clears the progress and, after a short delay,
 * CallStart begins counting and starts the remote configuration. Update pauses the count at a
 * tenth until that configuration reports isInit, then InitFinishRemoteLoad resumes it. A full bar
 * calls HandOver on each frame until the curtain accepts the load.
 */
#include "game/core/SplScenesControl.h"

#include <cmath>
#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/LoadingControl.h"
#include "game/core/RemoteConfigController.h"
#include "game/services/AdsControl.h"

namespace game {

namespace {

// `format` with every "{0}" replaced by `value`.
std::string Format(const std::string& format, int value) {
    // Text that was put in is not scanned again. Near the end, compare looks at the characters
    // that are left, so a short tail cannot match or run past the string. "{0}%" with 42 gives
    // "42%".
    const std::string number = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += number;
            i += 3;
        } else {
            out += format[i++];
        }
    }
    return out;
}

// The whole percentage of `f`, truncated toward zero.
int WholePercent(float f) {
    // The product is taken in double precision: 0.29f is slightly below 0.29, so it gives 28.99…
    // and shows 28, where a single-precision product would round up to 29.
    return static_cast<int>(std::trunc(static_cast<double>(f) * 100.0));
}

}  // namespace

void SplScenesControl::RegisterType() {
    using S = SplScenesControl;
    engine::Registry::Register<S>("SplScenesControl")
        .Field("imgBar", &S::imgBar)
        .Field("txtLoading", &S::txtLoading)
        .Field("timeLoading", &S::timeLoading)
        .Field("currentTimeLoad", &S::currentTimeLoad)
        .Field("isCount", &S::isCount)
        .Field("isLoadedRemote", &S::isLoadedRemote)
        .Field("percent", &S::percent)
        .Field("isLoading", &S::isLoading)
        .Field("dataManager", &S::dataManager)
        .Field("remoteConfigController", &S::remoteConfigController)
        .Field("adsControl", &S::adsControl)
        .Field("ball", &S::ball)
        .Field("speedball", &S::speedball)
        .Field("isInitMaxSDK", &S::isInitMaxSDK)
        .Method("CallStart", &S::CallStart)
        .Method("InitFinishRemoteLoad", &S::InitFinishRemoteLoad)
        .Routine("StartRoutine", &S::StartRoutine);
}

void SplScenesControl::Start() {
    StartCoroutine(StartRoutine());
}

void SplScenesControl::Update() {
    if (ball) {
        glm::vec3 e = ball->transform().eulerAngles();
        e.z += speedball;
        ball->transform().setEulerAngles(e);
    }
    if (isCount) {
        // The speed is chosen by the fraction before this frame's step, so one long frame can
        // carry the bar past a tenth at full speed.
        const float before = currentTimeLoad / timeLoading;
        const float dt = engine::Time::deltaTime();
        if (before < 0.1f) {
            currentTimeLoad += dt;
        } else if (isLoadedRemote && adsControl && adsControl->IsAdAvailableOpenAdAdmob()) {
            currentTimeLoad += dt;
            // The flag is shared with HandOver, so InitMaxSDK is called once whether the ad turns
            // up during the fill or not at all.
            if (!isInitMaxSDK) {
                isInitMaxSDK = true;
                adsControl->InitMaxSDK();
            }
        } else {
            currentTimeLoad += dt / 3.0f;
        }
    }
    const float f = currentTimeLoad / timeLoading;
    // The hand-over needs the saved data: a bar that filled before the remote configuration's
    // answer (a timeLoading shorter than a frame's worth) waits for it at 99 % like at 10 %.
    if (f >= 1.0f && isLoadedRemote) {
        HandOver();
        return;
    }
    // Runs on each frame until isInit is seen. The count stands still meanwhile, and
    // InitFinishRemoteLoad sets isLoadedRemote, which closes this branch.
    if (f >= 0.1f && !isLoadedRemote) {
        isCount = false;
        if (remoteConfigController && remoteConfigController->isInit) InitFinishRemoteLoad();
    }
    // With timeLoading 2 and currentTimeLoad 0.5 the fraction is 0.25 and the text shows 25.
    Show(f, f >= 1.0f ? 99 : WholePercent(f));
}

engine::Routine SplScenesControl::StartRoutine() {
    Show(0.0f, 0);
    currentTimeLoad = 0.0f;
    isCount = false;
    isLoadedRemote = false;
    isLoading = false;
    // An asynchronous delay: frames go on meanwhile, without counting.
    co_await engine::WaitForSecondsRealtime(0.1f);
    CallStart();
}

void SplScenesControl::CallStart() {
    engine::log::DebugText("Call Start");
    isCount = true;
    isLoadedRemote = false;
    if (remoteConfigController) remoteConfigController->Init();
}

void SplScenesControl::InitFinishRemoteLoad() {
    // Set before the two Init calls; the saved data comes up ahead of the advertising service, and
    // counting resumes last.
    isLoadedRemote = true;
    if (dataManager) dataManager->Init();
    if (adsControl) adsControl->Init();
    isCount = true;
}

void SplScenesControl::HandOver() {
    // Update keeps calling while the bar is full, so this stops a second load once the curtain has
    // taken the first.
    if (isLoading) return;
    Show(1.0f, 100);
    if (!isInitMaxSDK) {
        isInitMaxSDK = true;
        if (adsControl) adsControl->InitMaxSDK();
    }
    const engine::Ref<LoadingControl> curtain = LoadingControl::instance();
    if (!curtain) {
        if (!waitedForCurtain)
            engine::log::Error("SplScenesControl: no loading curtain; the hand-over waits");
        waitedForCurtain = true;
        return;
    }
    // A curtain still showing (an earlier load's) is tested again on the next frames rather than
    // leaving the start-up at 100 % for good.
    if (curtain->CheckActive()) {
        if (!waitedForCurtain)
            engine::log::DebugText("SplScenesControl: the curtain is showing; the hand-over waits");
        waitedForCurtain = true;
        return;
    }
    // Set only after both curtain tests pass. Setting it earlier would make the guard at the top
    // end the retries.
    isLoading = true;
    if (!end) {
        end = engine::Action::Unbound([] {
            if (auto ads = AdsControl::instance()) ads->ShowOpenAdIfReadyOnStart();
        });
    }
    curtain->Loading(1, end);
}

void SplScenesControl::Show(float f, int shown) {
    if (imgBar) imgBar->setValue(f);
    if (txtLoading) txtLoading->setText(Format(percent, shown));
    // Update calls this every frame; the comparison keeps the log to one entry per change of
    // percentage.
    if (shown != loggedPercent) {
        loggedPercent = shown;
        engine::log::DebugText("SplScenesControl: " + std::to_string(shown) + "%");
    }
}

}  // namespace game
