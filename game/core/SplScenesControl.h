#pragma once
// SplScenesControl: the start-up scene's controller. It fills a loading bar over timeLoading
// seconds while a ball picture spins: a tenth at full speed, then it waits for the remote
// configuration's first attempt, brings up the saved data and the advertising service, and fills
// the rest at full speed while an app-open ad is held, else at a third of it. A full bar hands
// over to the game scene behind the loading curtain, whose end action offers the app-open ad.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class AdsControl;
class DataManager;
class RemoteConfigController;

class SplScenesControl : public engine::Behaviour {
  public:
    static void RegisterType();

    void Start() override;
    // The bar step.
    void Update() override;

    // Resets the bar, waits 100 ms without blocking, then CallStart.
    engine::Routine StartRoutine();
    // Logs "Call Start", starts counting and starts the remote configuration.
    void CallStart();
    // The saved data (the data root's order), then the advertising service; counting resumes.
    void InitFinishRemoteLoad();

    // Set with the scene, in declaration order.
    engine::Ref<engine::Slider> imgBar;
    engine::Ref<engine::Text> txtLoading;
    // Seconds a full bar takes at full speed.
    float timeLoading = 1.0f;
    float currentTimeLoad = 0.0f;
    bool isCount = false;
    bool isLoadedRemote = false;
    std::string percent = "{0}%";
    // The hand-over has begun; set once.
    bool isLoading = false;
    engine::Ref<DataManager> dataManager;
    engine::Ref<RemoteConfigController> remoteConfigController;
    engine::Ref<AdsControl> adsControl;
    engine::Ref<engine::GameObject> ball;
    // Degrees per frame, not per second.
    float speedball = 0.0f;
    bool isInitMaxSDK = false;

  private:
    // The hand-over, on every frame with a full bar.
    void HandOver();
    // The bar and its text at the fraction `f`, the text at the whole percentage `shown`.
    void Show(float f, int shown);

    // The end action of the curtain, made once.
    engine::Action end;
    // The last whole percentage written to the debug log (-1: none yet).
    int loggedPercent = -1;
    // The curtain was found showing when the bar was full; logged once.
    bool waitedForCurtain = false;
};

}  // namespace game
