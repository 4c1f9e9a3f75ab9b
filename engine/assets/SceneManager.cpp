#include "engine/assets/SceneManager.h"

#include <stdexcept>
#include <vector>

#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplatePlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/FrameLoop.h"

namespace engine {

namespace {

struct State {
    std::vector<std::shared_ptr<SceneLoadOperation>> reading;     // wait for the next service-results phase
    std::vector<std::shared_ptr<SceneLoadOperation>> activating;  // read; wait for activation
    std::vector<std::shared_ptr<SceneLoadOperation>> immediate;   // LoadScene inside a frame
    nlohmann::ordered_json settings;
};

State& S() {
    static State s;
    return s;
}

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads and expands a scene file; throws TemplateError when it is missing or not JSON. The
// plan's own issues stay in it: the builder reports them with the field and reference issues it
// finds, in one TemplateError.
TemplatePlan ReadScene(int index) {
    std::string path = SceneManager::ScenePath(index);
    if (!Resources::Exists(path))
        throw TemplateError(Resources::Root() + "/" + path + ".json", "",
                            "no scene file for build index " + std::to_string(index));
    TemplateHandle t = Resources::Load(path);  // a malformed file throws its own TemplateError
    return TemplatePlan::ForScene(t);
}

}  // namespace

Scene& SceneManager::GetActiveScene() {
    return Runtime::Get().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(ProjectSettings::scenes().size());
}

std::string SceneManager::ScenePath(int index) {
    const auto& scenes = ProjectSettings::scenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return "";
    return scenes[index];
}

void SceneManager::LoadScene(int index) {
    if (ScenePath(index).empty())
        throw std::out_of_range("LoadScene: no scene at build index " + std::to_string(index) + " (" +
                                std::to_string(sceneCountInBuildSettings()) + " in the build list)");
    if (FrameLoop::InFrame()) {
        // Replacing the scene now would free the caller while it runs.
        S().immediate.push_back(std::make_shared<SceneLoadOperation>(index));
        return;
    }
    TemplatePlan plan = ReadScene(index);
    Activate(index, plan);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<SceneLoadOperation>(index);
    S().reading.push_back(op);
    return op;
}

const nlohmann::ordered_json& SceneManager::activeSceneSettings() {
    return S().settings;
}

void SceneManager::ReadPending() {
    std::vector<std::shared_ptr<SceneLoadOperation>> batch;
    batch.swap(S().reading);
    for (auto& op : batch) {
        try {
            if (ScenePath(op->buildIndex_).empty())
                throw std::out_of_range("no scene at build index " + std::to_string(op->buildIndex_) + " (" +
                                        std::to_string(sceneCountInBuildSettings()) + " in the build list)");
            op->plan_ = std::make_unique<TemplatePlan>(ReadScene(op->buildIndex_));
            op->SetProgress(0.9f);
            S().activating.push_back(op);
        } catch (const std::exception& e) {
            op->error_ = e.what();
            log::Error("LoadSceneAsync: {}", op->error_);
            op->Complete();
        }
    }
}

void SceneManager::ActivatePending() {
    // In request order; a load waiting for allowSceneActivation holds back the ones after it.
    auto& list = S().activating;
    while (!list.empty() && list.front()->allowSceneActivation) {
        auto op = list.front();
        list.erase(list.begin());
        try {
            Activate(op->buildIndex_, *op->plan_);
        } catch (const std::exception& e) {
            op->error_ = e.what();
            log::Error("LoadSceneAsync: {}", op->error_);
        }
        op->plan_.reset();
        op->Complete();
    }
    // LoadScene calls of this frame, read and activated now, in call order; one made while a
    // scene wakes here goes next.
    auto& now = S().immediate;
    while (!now.empty()) {
        auto op = now.front();
        now.erase(now.begin());
        try {
            TemplatePlan plan = ReadScene(op->buildIndex_);
            Activate(op->buildIndex_, plan);
        } catch (const std::exception& e) {
            op->error_ = e.what();
            log::Error("LoadScene: {}", op->error_);
        }
        op->Complete();
    }
}

void SceneManager::Activate(int index, const TemplatePlan& plan) {
    Runtime& rt = Runtime::Get();
    Scene& old = rt.activeScene();
    Scene& fresh = rt.CreateScene(LastPart(ScenePath(index)), index);
    // The new objects are built first (deferred: nothing runs), so a bad scene changes nothing.
    rt.SetActiveScene(fresh);
    std::vector<GameObject*> roots;
    try {
        roots = TemplateBuilder(plan).Build(nullptr);
    } catch (...) {
        rt.SetActiveScene(old);
        rt.UnloadScene(fresh);
        throw;
    }
    std::vector<Scene*> others;
    for (auto& s : rt.scenes())
        if (s.get() != &fresh) others.push_back(s.get());
    for (Scene* s : others) rt.UnloadScene(*s);
    rt.SetActiveScene(fresh);
    S().settings = plan.settings;
    for (GameObject* root : roots)
        if (root->IsAlive()) root->ActivateDeferred();
}

void SceneManager::Clear() {
    S().reading.clear();
    S().activating.clear();
    S().immediate.clear();
    S().settings = nullptr;
}

}  // namespace engine
