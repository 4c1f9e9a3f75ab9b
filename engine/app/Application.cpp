#include "engine/app/Application.h"

#include <filesystem>
#include <iostream>

#include "engine/app/EngineModules.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/StateDump.h"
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
// A problem that stops the run, printed once: through the log (standard error and the log file)
// when the log lets errors through, else straight to standard error.
void Fatal(const std::string& message) {
    if (log::Logger().should_log(spdlog::level::err))
        log::Error("skyroll: {}", message);
    else
        std::cerr << "skyroll: " << message << "\n";
}
}  // namespace

int Main(int argc, char** argv, const Game& game) {
    int code = 0;
    auto options = ParseOptions(argc, argv, code);
    if (!options) return code;
    return Run(*options, game);
}

int Run(const Options& o, const Game& game) {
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
    if (!o.headless) log::Warn("This build has no window frontend yet; running headless.");
    Application::SetRun(dataDir, true);
    Application::ResetQuit();

    std::optional<ScriptedInput> script;
    if (!o.scriptFile.empty()) {
        try {
            script = ScriptedInput::FromFile(o.scriptFile);
        } catch (const ScriptError& e) {
            std::cerr << "skyroll: " << e.what() << "\n";
            return 2;
        }
    }
    Screen::SetSize(o.screenWidth, o.screenHeight);
    Screen::SetDpi(o.dpi);
    if (o.seed)
        math::Random::Seed(*o.seed);
    else
        math::Random::SeedFromClock();

    // Settings: an explicit file must exist; otherwise settings.json in the data folder, else defaults.
    try {
        services::Settings::SetCurrent(services::Settings::LoadForRun(dataDir, o.settingsFile));
    } catch (const std::exception& e) {
        Fatal(e.what());
        return 1;
    }
    device::Culture::SetCurrent(device::Culture::FromName(services::Settings::Current().culture));
    services::Services::SetDataDir(dataDir);

    // A store that cannot be opened is an error at start, never a silent fresh start.
    try {
        Preferences::Open((std::filesystem::path(dataDir) / "preferences.sqlite").string());
    } catch (const StorageError& e) {
        Fatal(e.what());
        return 1;
    }
    StateDump::AddSection("preferences", [] {
        Json prefs = Json::object();
        for (const PreferenceEntry& e : Preferences::Entries()) {
            Json v;
            v["type"] = PreferenceTypeName(e.type);
            std::visit([&](const auto& x) { v["value"] = x; }, e.value);
            prefs[e.key] = std::move(v);
        }
        return prefs;
    });
    StateDump::AddSection("render", [] { return render::DumpSection(); });
    StateDump::AddSection("audio", [] { return AudioMixer::DumpSection(); });
    StateDump::AddSection("services", [] { return services::Services::Dump(); });

    try {
        RegisterEngineModules();
        Resources::SetRoot(!o.contentDir.empty() ? o.contentDir : game.contentDir);
        ProjectSettings::LoadDefault();
        Sprites::LoadDefault();
        physics::ApplySettings(ProjectSettings::json());
        StateDump::SetFieldWriter([](const Component& c) { return DumpFields(c); });
        if (game.registerComponents) game.registerComponents();
        HeadlessDriver driver(std::move(script));
        driver.Install();
        driver.UseLocalClock(o.localTime);
        if (o.scene)
            SceneManager::LoadScene(*o.scene);
        else if (game.start)
            game.start(o);
        else
            SceneManager::LoadScene(0);
        driver.Run(o.frames, o.seconds);
        if (!o.dumpFile.empty()) StateDump::Write(o.dumpFile);
        log::Info("Run ended at frame {} ({} s).", Time::frameCount(), Time::unscaledTime());
        // A clean shutdown: every object's OnDisable/OnDestroy runs.
        Runtime::Get().Reset();
        Preferences::Close();
    } catch (const std::exception& e) {
        Fatal(e.what());
        return 1;
    }
    log::Logger().flush();
    return 0;
}

}  // namespace app
}  // namespace engine
