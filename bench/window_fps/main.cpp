// Frames per second of the window frontend: the window test scene (a ball over platforms under a
// sky, a label and a button) at 540 x 960, every frame simulated and drawn as fast as it goes
// (no pacing), on the simulated clock so that every run draws the same frames. With --portal a
// see-through portal stands in front of the camera: a second camera draws the scene under another
// sky into a render texture of the screen's size, which the portal's surface shows.
//
//   window_fps [--frames=N] [--portal]
//     ->   frames=N wall_ms=W fps=F ms_per_frame=X size=540x960 portal=0|1 gl="..."
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/app/EngineModules.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/SimulatedClock.h"
#include "frontend/OpenWindow.h"
#include "game/GameModule.h"

namespace {
// A portal a little in front of the main camera, covering about a third of the screen.
std::shared_ptr<engine::RenderTexture> AddPortal() {
    auto main = engine::Camera::main();
    if (!main) throw std::runtime_error("the scene has no main camera");
    const engine::Transform& eye = main->transform();
    auto texture =
        std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height(), 32);
    auto cameraObject = engine::GameObject::Create("Portal Camera");
    cameraObject->transform().setPosition(eye.position());
    cameraObject->transform().setRotation(eye.rotation());
    auto camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = main->fieldOfView;
    camera->nearClipPlane = 0.01f;
    camera->cullingMask = ~(1 << 1);
    camera->setTargetTexture(texture);
    auto sky = std::make_shared<engine::Material>(engine::Material::kSkyShader);
    sky->SetColor("_TopColor", {0.8f, 0.2f, 0.1f, 1.0f});
    sky->SetColor("_HorizonColor", {0.95f, 0.65f, 0.25f, 1.0f});
    sky->SetColor("_BottomColor", {0.4f, 0.2f, 0.1f, 1.0f});
    cameraObject->AddComponent<engine::Skybox>()->setMaterial(sky);
    auto surface = engine::GameObject::Create("Portal");
    surface->layer = 1;
    surface->transform().setPosition(eye.position() + eye.rotation() * glm::vec3(0.0f, 0.0f, 4.0f));
    surface->transform().setRotation(eye.rotation());
    surface->transform().setLocalScale({1.4f, 2.0f, 0.02f});
    surface->AddComponent<engine::MeshFilter>()->setMesh("Box");
    auto renderer = surface->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Unlit/Portal");
    material->SetTexture("_MainTex", texture);
    renderer->setMaterial(material);
    return texture;
}

int Run(long frames, bool portal) {
    std::string reason;
    auto window = frontend::OpenWindow(engine::app::WindowRequest{540, 960, "window_fps"}, reason);
    if (!window) {
        std::fprintf(stderr, "window_fps: no window (%s)\n", reason.c_str());
        return 1;
    }
    engine::Screen::SetSize(window->pixelWidth(), window->pixelHeight());
    engine::app::RegisterEngineModules();
    engine::Resources::SetRoot(std::string(SKYROLL_SOURCE_DIR) + "/tests/frontend/content");
    engine::ProjectSettings::LoadDefault();
    engine::physics::ApplySettings(engine::ProjectSettings::json());
    game::RegisterComponents();
    engine::FrameLoop::AddHook(engine::Phase::Render, "bench.render", [&window] {
        window->Draw();
        window->Present();
    });
    engine::SceneManager::LoadScene(0);
    std::shared_ptr<engine::RenderTexture> portalTexture;
    if (portal) portalTexture = AddPortal();

    engine::SimulatedClock clock;
    clock.Frames(80);  // warm-up: programs, glyphs, meshes
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    clock.Frames(static_cast<int>(frames));
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames=%ld wall_ms=%.1f fps=%.1f ms_per_frame=%.3f size=%dx%d portal=%d gl=\"%s\"\n", frames,
                ms, 1000.0 * static_cast<double>(frames) / ms, ms / static_cast<double>(frames),
                window->pixelWidth(), window->pixelHeight(), portal ? 1 : 0,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::FrameLoop::RemoveHook(engine::Phase::Render, "bench.render");
    engine::Runtime::Get().Reset();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    long frames = 800;
    bool portal = false;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (std::strcmp(argv[i], "--portal") == 0) {
            portal = true;
            continue;
        }
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::strtol(argv[i] + 9, &end, 10);
        if (!end || *end != '\0' || frames < 1) {
            std::fprintf(stderr, "usage: %s [--frames=N] [--portal]   (N a positive integer)\n", argv[0]);
            return 2;
        }
    }
    try {
        return Run(frames, portal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_fps: %s\n", e.what());
        return 1;
    }
}
