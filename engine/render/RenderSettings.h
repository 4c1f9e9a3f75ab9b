#pragma once
// RenderSettings: the scene's sky, a shared sky material (see Material.h) that every camera
// without a Skybox of its own draws behind the scene. Runtime resets clear it.
#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
  public:
    static const std::shared_ptr<const Material>& skybox();
    static void setSkybox(std::shared_ptr<const Material> sky);
    // By asset path ("Skies/Day"; "" clears it). An unknown or malformed sky is logged as an
    // error and leaves the sky as it was; returns whether the sky was set.
    static bool setSkybox(const std::string& path);
    // The sky's asset path (its name when made in code; "" for none).
    static std::string skyboxName();

    static void Reset();
};

}  // namespace engine
