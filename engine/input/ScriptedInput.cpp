/*
 * Plays a time-ordered list of script events against a clock supplied by the caller. One cursor,
 * next_, separates delivered events from pending ones: Pump moves it forward and hands each due
 * event to Deliver, which routes it to Input or to the sink, while the time queries read the list
 * without moving the cursor. The tap resolver is shared by all instances, so it has to be
 * installed before a tap falls due.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"

#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// The function-local static is built on first use, so installing a resolver does not depend on the
// initialization order of other globals.
ScriptedInput::TapResolver& Resolver() {
    static ScriptedInput::TapResolver resolver;
    return resolver;
}

}  // namespace

ScriptedInput::ScriptedInput(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

ScriptedInput ScriptedInput::FromFile(const std::string& path) {
    return ScriptedInput(InputScript::Load(path));
}

// The loop stops at the first event later than nowNs, so it relies on the list being in time
// order; the constructor takes that order as given. With events at 10, 20 and 30, Pump(20)
// delivers two and leaves the third pending. Events delivered by a nested call count in that
// call's result, not in this one.
size_t ScriptedInput::Pump(int64_t nowNs, ScriptSink& sink) {
    size_t delivered = 0;
    while (next_ < events_.size() && events_[next_].timeNs <= nowNs) {
        // Advance first: a sink that reacts (for example by pumping again) sees consistent state.
        const ScriptEvent& e = events_[next_++];
        Deliver(e, sink);
        ++delivered;
    }
    return delivered;
}

std::optional<int64_t> ScriptedInput::NextEventTimeNs() const {
    if (next_ >= events_.size()) return std::nullopt;
    return events_[next_].timeNs;
}

std::optional<int64_t> ScriptedInput::NextResumeTimeNs() const {
    for (size_t i = next_; i < events_.size(); ++i)
        if (events_[i].verb == ScriptVerb::Resume) return events_[i].timeNs;
    return std::nullopt;
}

int64_t ScriptedInput::LastEventTimeNs() const {
    return events_.empty() ? 0 : events_.back().timeNs;
}

bool ScriptedInput::Finished() const {
    return next_ >= events_.size();
}

void ScriptedInput::Append(ScriptEvent e) {
    // Equal times are accepted and keep their order of arrival. Appending after the last delivery
    // makes Finished() false again.
    if (!events_.empty() && e.timeNs < events_.back().timeNs)
        throw std::invalid_argument("an appended script event is earlier than the last one");
    events_.push_back(std::move(e));
}

void ScriptedInput::SetTapResolver(TapResolver resolver) {
    Resolver() = std::move(resolver);
}

void ScriptedInput::Deliver(const ScriptEvent& e, ScriptSink& sink) {
    switch (e.verb) {
        case ScriptVerb::Down:
            Input::FingerDown(0, e.position);
            break;
        case ScriptVerb::Move:
            Input::FingerMove(0, e.position);
            break;
        case ScriptVerb::Up:
            Input::FingerUp(0, e.position);
            break;
        case ScriptVerb::Down2:
            Input::FingerDown(1, e.position);
            break;
        case ScriptVerb::Move2:
            Input::FingerMove(1, e.position);
            break;
        case ScriptVerb::Up2:
            Input::FingerUp(1, e.position);
            break;
        case ScriptVerb::Key:
            Input::KeyPress(e.name);
            break;
        case ScriptVerb::Tap: {
            // Calling an empty std::function throws, so a missing resolver is turned into "not
            // found" first. An unresolved tap is still counted by Pump as delivered.
            const std::optional<glm::vec2> centre = Resolver() ? Resolver()(e.name) : std::nullopt;
            if (!centre) {
                log::Warn("tap: no active object named {}", e.name);
                break;
            }
            Input::FingerDown(0, *centre);
            Input::FingerUp(0, *centre);
            break;
        }
        case ScriptVerb::Pause:
            sink.OnScriptPause();
            break;
        case ScriptVerb::Resume:
            sink.OnScriptResume();
            break;
        case ScriptVerb::FocusLost:
            sink.OnScriptFocus(false);
            break;
        case ScriptVerb::Focus:
            sink.OnScriptFocus(true);
            break;
        case ScriptVerb::Quit:
            sink.OnScriptQuit();
            break;
    }
}

}  // namespace engine
