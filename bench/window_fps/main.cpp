// Frames per second of the window frontend: the window test scene (a ball over platforms under a
// sky, a label and a button) at 540 x 960, every frame simulated and drawn as fast as it goes
// (no pacing), on the simulated clock so that every run draws the same frames.
//
//   window_fps [--frames=N]   ->   frames=N wall_ms=W fps=F ms_per_frame=X size=540x960 gl="..."
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/EngineModules.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/SimulatedClock.h"
#include "frontend/OpenWindow.h"
#include "game/GameModule.h"

namespace {
int Run(long frames) {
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

    engine::SimulatedClock clock;
    clock.Frames(80);  // warm-up: programs, glyphs, meshes
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    clock.Frames(static_cast<int>(frames));
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames=%ld wall_ms=%.1f fps=%.1f ms_per_frame=%.3f size=%dx%d gl=\"%s\"\n", frames, ms,
                1000.0 * static_cast<double>(frames) / ms, ms / static_cast<double>(frames),
                window->pixelWidth(), window->pixelHeight(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    engine::FrameLoop::RemoveHook(engine::Phase::Render, "bench.render");
    engine::Runtime::Get().Reset();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    long frames = 800;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::strtol(argv[i] + 9, &end, 10);
        if (!end || *end != '\0' || frames < 1) {
            std::fprintf(stderr, "usage: %s [--frames=N]   (N a positive integer)\n", argv[0]);
            return 2;
        }
    }
    try {
        return Run(frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_fps: %s\n", e.what());
        return 1;
    }
}
