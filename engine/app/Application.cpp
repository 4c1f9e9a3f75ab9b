#include "engine/app/Application.h"

#include <filesystem>
#include <iostream>
#include <type_traits>
#include <variant>

#include "engine/app/EngineModules.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/RealClockDriver.h"
#include "engine/app/StateDump.h"
#include "engine/app/WindowedReplay.h"
#include "engine/assets/DumpFields.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/device/Culture.h"
#include "engine/input/InputScript.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptError.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "engine/time/Time.h"
#include "engine/ui/Sprites.h"

namespace engine {

namespace {
struct AppState {
    bool quit = false;
    bool headless = true;
    std::string dataPath;
    int sleepTimeout = -2;  // system setting
};
AppState& A() {
    static AppState a;
    return a;
}
}  // namespace

void Application::Quit() {
    A().quit = true;
}
bool Application::quitRequested() {
    return A().quit;
}
void Application::ResetQuit() {
    A().quit = false;
}
const std::string& Application::persistentDataPath() {
    return A().dataPath;
}
bool Application::isHeadless() {
    return A().headless;
}
int Application::targetFrameRate() {
    return Time::targetFrameRate();
}
void Application::setTargetFrameRate(int fps) {
    Time::setTargetFrameRate(fps);
}
int Application::sleepTimeout() {
    return A().sleepTimeout;
}
void Application::setSleepTimeout(int seconds) {
    A().sleepTimeout = seconds;
}
void Application::SetRun(const std::string& dataPath, bool headless) {
    A().dataPath = dataPath;
    A().headless = headless;
}

namespace app {

namespace {

// A start or run that cannot go on: the message is printed once, through the log (standard error
// and the log file, so a failed start's reason survives in skyroll.log.1) when the log lets errors
// through, else straight to standard error. Returns the exit code.
int Stop(int code, const std::string& message) {
    if (log::Logger().should_log(spdlog::level::err)) {
        log::Error("skyroll: {}", message);
        log::Logger().flush();
    } else {
        std::cerr << "skyroll: " << message << "\n";
    }
    return code;
}

Json PreferenceSection() {
    Json prefs = Json::object();
    for (const PreferenceEntry& e : Preferences::Entries()) {
        Json v;
        v["type"] = PreferenceTypeName(e.type);
        std::visit(
            [&](const auto& x) {
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>)
                    v["value"] = nullptr;  // a row no read returns (it reads as the fallback)
                else
                    v["value"] = x;
            },
            e.value);
        prefs[e.key] = std::move(v);
    }
    return prefs;
}

}  // namespace

int Main(int argc, char** argv, const Game& game, const FrontendFactory& openWindow) {
    int code = 0;
    auto options = ParseOptions(argc, argv, code);
    if (!options) return code;
    return Run(*options, game, openWindow);
}

namespace {
// The window of a run, or nullptr for a headless one (asked for, or no display), said in the log.
std::unique_ptr<Frontend> OpenWindow(const Options& o, const FrontendFactory& openWindow,
                                     std::string& reason) {
    if (o.headless) {
        reason = "--headless";
        return nullptr;
    }
    if (!openWindow) {
        reason = "this build has no window frontend";
        return nullptr;
    }
    std::unique_ptr<Frontend> window =
        openWindow(WindowRequest{o.windowWidth, o.windowHeight, "Skyroll", o.mute}, reason);
    if (!window) return nullptr;
    if (o.screenSizeGiven || o.dpi != 0)
        log::Warn(
            "--screen and --dpi apply to headless runs; the window's size and density are the screen's.");
    return window;
}
}  // namespace

int Run(const Options& o, const Game& game, const FrontendFactory& openWindow) {
    spdlog::level::level_enum level;
    log::ParseLevel(o.logLevel, level);
    log::SetLevel(level);
    std::string dataDir;
    try {
        dataDir = ResolveDataDir(o);
        log::SetFile((std::filesystem::path(dataDir) / "skyroll.log").string());
    } catch (const std::exception& e) {
        std::cerr << "skyroll: cannot use the data folder: " << e.what() << "\n";
        return 1;
    }

    std::optional<ScriptedInput> script;
    if (!o.scriptFile.empty()) {
        try {
            script = ScriptedInput::FromFile(o.scriptFile);
        } catch (const ScriptError& e) {
            return Stop(2, e.what());
        }
    }
    if (game.attachScript && !script) script.emplace(std::vector<ScriptEvent>{});
    std::string noWindow;
    std::unique_ptr<Frontend> window = OpenWindow(o, openWindow, noWindow);
    if (!o.screenshotFile.empty() && !window)
        return Stop(1, "--screenshot needs a window (" + noWindow + ")");
    if (!window && !o.headless) log::Info("No window ({}); running headless.", noWindow);
    Application::SetRun(dataDir, !window);
    Application::ResetQuit();

    // Everything the start reads is checked before the game starts: settings (an explicit file
    // must exist; otherwise settings.json in the data folder, else defaults), the journals and
    // the store. Any of them unusable stops the run with the file named; nothing is replaced.
    try {
        if (window) {
            Screen::SetSize(window->pixelWidth(), window->pixelHeight());
            Screen::SetDpi(window->dpi());
        } else {
            Screen::SetSize(o.screenWidth, o.screenHeight);
            Screen::SetDpi(o.dpi);
        }
        if (o.seed)
            math::Random::Seed(*o.seed);
        else
            math::Random::SeedFromClock();
        services::Settings::SetCurrent(services::Settings::LoadForRun(dataDir, o.settingsFile));
        device::Culture::SetCurrent(device::Culture::FromName(services::Settings::Current().culture));
        services::Services::SetDataDir(dataDir);
        Preferences::Open((std::filesystem::path(dataDir) / "preferences.sqlite").string());
    } catch (const std::exception& e) {
        return Stop(1, e.what());
    }
    StateDump::AddSection("preferences", PreferenceSection);
    StateDump::AddSection("render", [] { return render::DumpSection(); });
    StateDump::AddSection("audio", [] { return AudioMixer::DumpSection(); });
    StateDump::AddSection("services", [] { return services::Services::Dump(); });

    try {
        RegisterEngineModules();
        Resources::SetRoot(!o.contentDir.empty() ? o.contentDir : game.contentDir);
        Resources::SetGeneratedRoot(game.generatedContentDir);
        ProjectSettings::LoadDefault();
        Sprites::LoadDefault();
        physics::ApplySettings(ProjectSettings::json());
        StateDump::SetFieldWriter([](const Component& c) { return DumpFields(c); });
        if (game.registerComponents) game.registerComponents();
        // Headless runs, and windowed ones with a script or a screenshot, step on the simulated
        // clock (a window only shows them); interactive play in a window runs on the real clock.
        SteadyRealClock wallClock;
        std::optional<HeadlessDriver> simulated;
        std::optional<WindowedReplay> replay;
        std::optional<RealClockDriver> realtime;
        std::optional<ScreenshotRequest> screenshot;
        if (o.screenshotAt) screenshot = ScreenshotRequest{o.screenshotFile, *o.screenshotAt};
        if (!window || script || screenshot) {
            simulated.emplace(std::move(script));
            simulated->Install();
            simulated->UseLocalClock(o.localTime);
            if (game.attachScript && simulated->script()) game.attachScript(*simulated->script());
            if (window) {
                replay.emplace(*window, wallClock, screenshot);
                replay->Install();
                simulated->SetAfterFrame([&replay] { replay->AfterFrame(); });
            }
        } else {
            realtime.emplace(*window, wallClock);
            realtime->Install();
        }
        if (o.scene)
            SceneManager::LoadScene(*o.scene);
        else if (game.start)
            game.start(o);
        else
            SceneManager::LoadScene(0);
        std::optional<double> seconds = o.seconds;
        // A screenshot run lasts until its picture is taken, unless told to stop sooner.
        if (screenshot && !o.frames && !seconds) seconds = screenshot->atSeconds + 1.0;
        if (simulated)
            simulated->Run(o.frames, seconds);
        else
            realtime->Run(o.frames, seconds);
        if (replay && screenshot && !replay->screenshotTaken())
            throw std::runtime_error("the run ended before the screenshot's time (--at " +
                                     std::to_string(screenshot->atSeconds) + ")");
        if (replay && !replay->failure().empty()) throw std::runtime_error(replay->failure());
        if (!o.dumpFile.empty()) StateDump::Write(o.dumpFile);
        log::Info("Run ended at frame {} ({} s).", Time::frameCount(), Time::unscaledTime());
        // A clean shutdown: every object's OnDisable/OnDestroy runs.
        Runtime::Get().Reset();
        Preferences::Close();
    } catch (const std::exception& e) {
        return Stop(1, e.what());
    }
    log::Logger().flush();
    return 0;
}

}  // namespace app
}  // namespace engine
