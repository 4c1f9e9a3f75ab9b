#include "tools/rival_recorder/RivalRun.h"

#include <fstream>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "game/GameModule.h"
#include "game/core/GameManager.h"
#include "game/core/GameType.h"
#include "game/core/Globals.h"
#include "game/core/LevelMapControl.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/GameRecorder.h"
#include "game/play/TutorialRecordControl.h"
#include "tools/autopilot/Pilot.h"
#include "tools/rival_recorder/Manifest.h"

namespace fs = std::filesystem;

namespace rivals {

namespace {

// Frames the run goes on after the recording was saved, so a death in the finish's own frame
// still counts; then the run ends.
constexpr int kFramesAfterSave = 2;

game::GameType TypeOf(Mode mode) {
    return mode == Mode::race ? game::GameType::racing : game::GameType::banana;
}

// The run's own side: it shows the panel, starts the recording and watches for its save; the
// steering is the pilot's.
class Watcher {
  public:
    Watcher(const RunRequest& request, autopilot::Pilot& pilot) : request_(request), pilot_(pilot) {}

    // Before the input is read.
    void Frame(engine::ScriptedInput& script) {
        if (!panelShown_ && engine::GameObject::Find("BtnPlay")) {
            // The recording panel, as a developer shows it: the panel's key.
            engine::ScriptEvent e;
            e.timeNs = engine::Time::realtimeNs() / 1000 * 1000;
            e.verb = engine::ScriptVerb::Key;
            e.name = "f12";
            script.Append(e);
            panelShown_ = true;
            return;  // the mode's button comes on a later frame
        }
        if (panelShown_) pilot_.Frame(script);
        auto manager = game::GameManager::Instance();
        if (manager && manager->GetGameType() == TypeOf(request_.mode) && manager->currentLevel &&
            result_.builtMap.empty()) {
            result_.builtMap = manager->currentLevel->gameObject().name;
            if (result_.builtMap != request_.mapRoot)
                return End("the mode built " + result_.builtMap + ", not " + request_.mapRoot);
        }
        if (saved_ && ++afterSave_ >= kFramesAfterSave) return End("");
        if (pilot_.done())
            return End(pilot_.report().failure.empty() ? "the run ended unsaved" : pilot_.report().failure);
    }

    // At the end of the frame: the recording starts in the frame the run starts (the mode's
    // Play sets the game state), so its first step is the first step of the run, as a rival's
    // replay has it.
    void EndOfFrame() {
        if (ended_) return;
        auto recorder = Recorder();
        if (!started_) {
            if (game::Globals::appState() == game::AppState::game && recorder && Panel() &&
                Panel()->gameObject().activeInHierarchy()) {
                // A rival on the course would take bananas from the run being recorded.
                if (!engine::GameObject::FindObjectsOfType<game::BallBehaviourCustom>().empty())
                    return End("a rival is on the course: the run's scene lists rival recordings");
                recorder->StartRecording();
                started_ = true;
            }
            return;
        }
        if (!saved_ && recorder && !recorder->isRecording) {
            saved_ = true;
            savedFile_ = recorder->filePath + recorder->fileName;
        }
    }

    const RunResult& Finish() {
        result_.deaths = pilot_.report().deaths;
        if (!result_.why.empty()) return result_;
        if (!saved_) {
            result_.why = "the run ended unsaved";
            return result_;
        }
        // A run with a death is dropped, but what it saved is still written: the build makes the
        // manifest's recordings whatever the check will say of them.
        if (result_.deaths > 0) result_.why = std::to_string(result_.deaths) + " death(s)";
        fs::create_directories(request_.out.parent_path());
        fs::copy_file(savedFile_, request_.out, fs::copy_options::overwrite_existing);
        std::ifstream in(request_.out, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        result_.frames = FrameCount(text);
        result_.recorded = result_.why.empty();
        return result_;
    }

  private:
    engine::Ref<game::TutorialRecordControl> Panel() const {
        auto manager = game::GameManager::Instance();
        return manager ? manager->tutorialRecordControl : engine::Ref<game::TutorialRecordControl>{};
    }
    engine::Ref<game::GameRecorder> Recorder() const {
        auto panel = Panel();
        return panel ? panel->gameRecorder : engine::Ref<game::GameRecorder>{};
    }
    void End(const std::string& why) {
        if (ended_) return;
        ended_ = true;
        result_.why = why;
        engine::Application::Quit();
    }

    const RunRequest& request_;
    autopilot::Pilot& pilot_;
    RunResult result_;
    bool panelShown_ = false;
    bool started_ = false;
    bool saved_ = false;
    bool ended_ = false;
    int afterSave_ = 0;
    std::string savedFile_;
};

}  // namespace

RunResult RecordRun(const RunRequest& request) {
    const fs::path data = request.work / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << "{\"developerTools\": true}\n";

    autopilot::PilotSettings settings;
    settings.limitSeconds = request.limitSeconds;
    settings.mode = request.mode == Mode::race ? autopilot::Mode::Race : autopilot::Mode::Banana;
    autopilot::Pilot pilot(request.routes, settings);
    Watcher watcher(request, pilot);

    engine::app::Options o;
    o.headless = true;
    o.seed = request.seed;
    o.dataDir = data.string();
    o.contentDir = request.content.string();
    o.logLevel = "warn";
    o.seconds = 30.0 + request.limitSeconds;
    engine::app::Game g{game::RegisterComponents, nullptr, SKYROLL_CONTENT_DIR,
                        SKYROLL_GENERATED_CONTENT_DIR};
    g.attachScript = [&](engine::ScriptedInput& script) {
        engine::FrameLoop::AddHook(engine::Phase::ServiceResults, "rival_recorder",
                                   [&watcher, &script] { watcher.Frame(script); });
        engine::FrameLoop::AddHook(engine::Phase::EndOfFrame, "rival_recorder",
                                   [&watcher] { watcher.EndOfFrame(); });
    };
    const int code = engine::app::Run(o, g);
    engine::FrameLoop::RemoveHook(engine::Phase::ServiceResults, "rival_recorder");
    engine::FrameLoop::RemoveHook(engine::Phase::EndOfFrame, "rival_recorder");
    if (code != 0) throw std::runtime_error("the game run failed with code " + std::to_string(code));
    RunResult r = watcher.Finish();
    if (r.why.empty() && !r.recorded) r.why = "no recording";
    return r;
}

}  // namespace rivals
