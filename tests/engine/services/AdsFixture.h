#pragma once
// The ad service tests' fixture: a sandbox file written into the data folder, a trace of what the
// game hears (each line prefixed with its frame), a behaviour that hears the app's pause, and the
// two services brought up.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/services/ads/AdNetwork.h"
#include "engine/services/ads/Mediation.h"
#include "engine/time/Time.h"

namespace services_test {

struct Trace {
    std::vector<std::string> lines;
    void Add(const std::string& what) {
        lines.push_back(std::to_string(engine::Time::frameCount()) + " " + what);
    }
};

class PauseProbe : public engine::Behaviour {
  public:
    Trace* trace = nullptr;
    void OnApplicationPause(bool paused) override { trace->Add(paused ? "pause" : "resume"); }
};

class AdsTest : public ServicesTest {
  public:
    void WriteSandbox(const std::string& json) {
        std::filesystem::create_directories(dir_);
        WriteText(File("ads_sandbox.json"), json);
    }
    void HearPause() { engine::GameObject::Create("probe")->AddComponent<PauseProbe>()->trace = &trace_; }
    void StartMediation() {
        engine::services::ads::Mediation::SetSdkKey(
            engine::services::Settings::Current().ads.mediationSdkKey);
        engine::services::ads::Mediation::Initialize();
        ASSERT_TRUE(StepUntil([] { return engine::services::ads::Mediation::isInitialized(); }, 400));
    }
    void StartNetwork() {
        engine::services::ads::AdNetwork::Initialize(nullptr);
        ASSERT_TRUE(StepUntil([] { return engine::services::ads::AdNetwork::isInitialized(); }, 400));
    }
    // The ad journal's records, as parsed lines.
    std::vector<nlohmann::json> Journal() const { return ReadLines(File("ads.jsonl")); }

    Trace trace_;
};

}  // namespace services_test
