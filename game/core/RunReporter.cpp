#include "game/core/RunReporter.h"

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace game {

using engine::Input;
using engine::TouchPhase;

void RunReporter::RegisterType() {
    engine::Registry::Register<RunReporter>("RunReporter")
        .Field("notes", &RunReporter::notes)
        .Method("Note", &RunReporter::Note);
}

void RunReporter::Note(const std::string& what) {
    notes.push_back("frame " + std::to_string(engine::Time::frameCount()) + ": " + what);
    engine::log::Info("{:.3f}s note {}", engine::Time::realtimeSinceStartup(), what);
}

void RunReporter::Update() {
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            ++touches_;
            engine::log::Info("{:.3f}s touch {} began at ({:.0f}, {:.0f})",
                              engine::Time::realtimeSinceStartup(), t.fingerId, t.position.x, t.position.y);
        } else if (t.phase == TouchPhase::Ended) {
            engine::log::Info("{:.3f}s touch {} ended at ({:.0f}, {:.0f})",
                              engine::Time::realtimeSinceStartup(), t.fingerId, t.position.x, t.position.y);
        }
    }
    for (const std::string& k : engine::KeyNames::All())
        if (Input::GetKeyDown(k)) {
            ++keys_;
            engine::log::Info("{:.3f}s key {}", engine::Time::realtimeSinceStartup(), k);
        }
}

void RunReporter::OnApplicationPause(bool paused) {
    engine::log::Info("{:.3f}s application {}", engine::Time::realtimeSinceStartup(),
                      paused ? "paused" : "resumed");
}

void RunReporter::OnApplicationFocus(bool focused) {
    engine::log::Info("{:.3f}s focus {}", engine::Time::realtimeSinceStartup(), focused ? "gained" : "lost");
}

void RunReporter::OnDestroy() {
    engine::log::Info("{} touches and {} keys in {} frames", touches_, keys_, engine::Time::frameCount());
}

}  // namespace game
