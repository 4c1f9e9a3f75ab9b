#pragma once
// Reports what happened during a run, one line each: the player's touches, keys and app events,
// the notes that buttons bound to Note send it (kept for the dump, each with its frame), and what
// the run made of it all: the start-up's stages and the loading curtain's, its state changes, falls, the
// coins taken, the camera's framings and shakes, the skin the visual ball wears and where it faces at
// each change of state, the rivals of a race or banana run with the player's rank in the race and,
// at the end, where the ball stands.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class BallGiro;
class OrbitCamera;
class SplScenesControl;

class RunReporter : public engine::Behaviour {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // Logs and keeps "frame N: what".
    void Note(const std::string& what);

    std::vector<std::string> notes;

  private:
    void OnGameStateChanged();
    void OnBallWillDie();
    void ReportCamera();
    void ReportStartup();
    void ReportSkin();
    void ReportVisual();
    void ReportCoins();
    void ReportRivals();

    int touches_ = 0;
    int falls_ = 0;
    int appState_ = -1;
    bool haveBall_ = false;
    bool ballRolling_ = false;
    glm::vec3 ballAt_{0.0f};
    int keys_ = 0;
    engine::Ref<OrbitCamera> camera_;
    std::string cameraStage_;
    bool cameraShaking_ = false;
    engine::Ref<SplScenesControl> startup_;
    std::string startupStage_;
    std::string curtainStage_;
    engine::Ref<BallGiro> giro_;
    int coins_ = 0;
    size_t rivals_ = 0;
    std::string rank_;
};

}  // namespace game
