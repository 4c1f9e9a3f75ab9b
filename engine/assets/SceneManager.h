#pragma once
// SceneManager: scenes by build index. The build list comes from the project settings
// ("Scenes/Startup", "Scenes/Game", ...); each entry names a scene template, a document
// {"objects": [...], "settings": {...}} whose objects become the scene's roots. A scene is
// named after the last part of its path. Loading a scene destroys every object of the current
// scene (kept objects survive), then builds the new scene's objects and makes it active.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneLoadOperation.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
  public:
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
    // The build list's path at `index` ("" when out of range).
    static std::string ScenePath(int index);

    // Outside a frame (start-up, --scene N) replaces the current scene at once: a missing or bad
    // scene throws TemplateError and keeps the current scene. Inside a frame (from any callback)
    // the load is queued to this frame's scene-activation phase, as an asynchronous load that
    // activates at once, so the caller finishes on a live object; a bad scene is then logged and
    // changes nothing. Either way an index outside the build list throws std::out_of_range.
    static void LoadScene(int index);
    // See SceneLoadOperation for the timing.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index);

    // The "settings" member of the active scene's file (null when it has none).
    static const nlohmann::ordered_json& activeSceneSettings();

    // Engine internals: the service-results and scene-activation hooks, the reset hook.
    static void ReadPending();
    static void ActivatePending();
    static void Clear();

  private:
    static void Activate(int index, const TemplatePlan& plan);
};

}  // namespace engine
