/*
 * Keeps the scene's sky in one process-wide shared pointer, which the setters replace, the getters
 * read and Reset empties.
 */
#include "engine/render/RenderSettings.h"

#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Built on the first call, so it is ready even for code that runs during static initialisation.
std::shared_ptr<const Material>& Sky() {
    static std::shared_ptr<const Material> sky;
    return sky;
}
}  // namespace

const std::shared_ptr<const Material>& RenderSettings::skybox() {
    return Sky();
}

void RenderSettings::setSkybox(std::shared_ptr<const Material> sky) {
    Sky() = std::move(sky);
}

bool RenderSettings::setSkybox(const std::string& path) {
    if (path.empty()) {
        Sky().reset();
        return true;
    }
    std::string error;
    // Loaded into a local first: a failed load returns before the current sky is touched.
    auto sky = Resources::TryLoad<Material>(path, &error);
    if (!sky) {
        log::Error("RenderSettings: cannot set the sky '{}': {}", path, error);
        return false;
    }
    Sky() = std::move(sky);
    return true;
}

std::string RenderSettings::skyboxName() {
    const auto& sky = Sky();
    if (!sky) return "";
    return sky->assetPath().empty() ? sky->name() : sky->assetPath();
}

void RenderSettings::Reset() {
    Sky().reset();
}

}  // namespace engine
