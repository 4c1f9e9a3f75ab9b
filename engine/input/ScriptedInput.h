#pragma once
// The input backend of headless runs: plays a parsed input script against the clock.
//
// Pump(now) delivers every event due at or before `now`, in script order: finger and key events
// go to Input (and become state at its next NewFrame), application events go to the sink. A
// `tap NAME` asks the tap resolver for the centre of the active UI object so named and presses
// finger 0 there; Input's one-change-per-frame rule makes the release land on the next frame.
// With no resolver, or no such object, it logs "tap: no active object named NAME" and goes on.
#include "engine/input/ScriptEvent.h"
#include "engine/input/ScriptSink.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ScriptedInput {
  public:
    using TapResolver = std::function<std::optional<glm::vec2>(const std::string&)>;

    explicit ScriptedInput(std::vector<ScriptEvent> events);
    // Parses a script file; throws ScriptError.
    static ScriptedInput FromFile(const std::string& path);

    // Returns how many events were delivered.
    size_t Pump(int64_t nowNs, ScriptSink& sink);
    // Time of the next undelivered event, or nullopt when all have been delivered.
    std::optional<int64_t> NextEventTimeNs() const;
    // Time of the next undelivered resume (the end of a scripted pause), or nullopt.
    std::optional<int64_t> NextResumeTimeNs() const;
    // Time of the script's last event (0 for an empty script), read from the parsed events.
    int64_t LastEventTimeNs() const;
    bool Finished() const;
    // Adds an event at the end while the run plays (a player program steering in the run's own
    // process). Its time must not be earlier than the last event's; an event already due is
    // delivered at the next pump.
    void Append(ScriptEvent e);
    const std::vector<ScriptEvent>& events() const { return events_; }

    // One resolver for every scripted run; the UI installs it. An empty function removes it.
    static void SetTapResolver(TapResolver resolver);

  private:
    void Deliver(const ScriptEvent& e, ScriptSink& sink);

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
};

}  // namespace engine
