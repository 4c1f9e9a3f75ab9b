#pragma once
// The game's test fixture: a clean runtime with every engine module and every game component
// registered, the packaged content and project settings (layers, physics), a fresh preference
// store, a log capture, a 540 x 960 screen without density, and frames on the simulated clock
// with input taken from Input's queue. Builders make the small scenes the tests need.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/app/EngineModules.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/SimulatedClock.h"
#include "engine/time/Time.h"
#include "game/GameModule.h"
#include "game/core/EventManager.h"
#include "game/core/Globals.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BallGiro.h"
#include "game/play/OrbitCamera.h"
#include "tests/support/CallbackFailures.h"

class GameTest : public ::testing::Test {
  public:
    using Vec3 = glm::vec3;

  protected:
    void SetUp() override {
        engine::Runtime::Get().Reset();
        engine::Input::Reset();
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("skyroll-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Preferences::Open((dir_ / "prefs.db").string());
        engine::app::RegisterEngineModules();
        game::RegisterComponents();
        engine::Resources::SetRoot(std::string(SKYROLL_SOURCE_DIR) + "/content");
        engine::Resources::SetGeneratedRoot(SKYROLL_GENERATED_CONTENT_DIR);
        engine::ProjectSettings::LoadDefault();
        engine::physics::ApplySettings(engine::ProjectSettings::json());
        engine::FrameLoop::AddHook(engine::Phase::Input, "test.input", [] { engine::Input::NewFrame(); });
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetDpi(0);
        engine::math::Random::Seed(17);
    }
    void TearDown() override {
        ExpectCallbackFailures();
        engine::Runtime::Get().Reset();
        engine::FrameLoop::RemoveHook(engine::Phase::Input, "test.input");
        engine::Input::Reset();
        engine::Screen::Reset();
        engine::Preferences::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Frame() { clock_.Frame(); }
    void Frames(int n) { clock_.Frames(n); }
    // Frames until `n` more physics steps have been taken.
    void Steps(int n) {
        if (engine::Time::state().frame < 0) Frame();
        const engine::Nanos target = engine::Time::fixedTimeNs() + n * engine::Time::fixedStepNs();
        while (engine::Time::fixedTimeNs() < target) Frame();
    }
    // Frames until the scaled frame clock is at or past `t` seconds.
    void RunUntil(float t) {
        if (engine::Time::state().frame < 0) Frame();
        while (engine::Time::time() < t - 1e-6f) Frame();
    }

    static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }
    static int Mask(const char* name) { return 1 << Layer(name); }

    // A static box of the given layer; a trigger when asked.
    static engine::Ref<engine::GameObject> Box(const char* name, const Vec3& pos, const Vec3& size,
                                               const char* layer = "Ground", bool trigger = false) {
        auto g = engine::GameObject::Create(name);
        g->layer = Layer(layer);
        g->transform().setPosition(pos);
        auto box = g->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        return g;
    }

    // The player ball "TheBall" with the scene's masks, and its visual "BallGiro" with its model
    // root and pivot.
    engine::Ref<game::BallBehaviour> MakeBall(const Vec3& pos) {
        auto giro = engine::GameObject::Create("BallGiro");
        auto model = engine::GameObject::Create("Model", &giro->transform());
        auto pivot = engine::GameObject::Create("Pivot", &model->transform());
        auto visual = giro->AddComponent<game::BallGiro>();
        visual->trsBall = engine::Ref<engine::Transform>(model->transform());
        visual->rotationParent = pivot;

        auto g = engine::GameObject::Create("TheBall");
        g->layer = Layer("Ball");
        g->transform().setPosition(pos);
        g->AddComponent<engine::Rigidbody>();
        g->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        auto ball = g->AddComponent<game::BallBehaviour>();
        ball->ballGiro = engine::Ref<engine::Transform>(giro->transform());
        ball->terrainLayers = Mask("Ground") | Mask("Pipe") | Mask("NoVerticalCamera");
        ball->obstaclesLayers = Mask("MovingPlatform");
        ball->noVerticalCameraLayers = Mask("NoVerticalCamera");
        ball->soundRollFloorLayers = Mask("Ground") | Mask("MovingPlatform");
        ball->soundRollPipeLayers = Mask("Pipe");
        return ball;
    }

    // The camera rig "Z Camera" with its camera on a child at local zero, targeting `target`.
    engine::Ref<game::OrbitCamera> MakeCamera(const engine::Ref<engine::GameObject>& target) {
        auto rig = engine::GameObject::Create("Z Camera");
        auto child = engine::GameObject::Create("Camera", &rig->transform());
        auto cam = child->AddComponent<engine::Camera>();
        cam->farClipPlane = 500.0f;
        auto orbit = rig->AddComponent<game::OrbitCamera>();
        orbit->camera = cam;
        orbit->target = target;
        return orbit;
    }

    engine::log::Capture log_;
    engine::SimulatedClock clock_;

  private:
    std::filesystem::path dir_;
};
