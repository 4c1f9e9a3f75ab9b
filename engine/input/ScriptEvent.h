#pragma once
// One line of an input script, parsed.
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace engine {

enum class ScriptVerb { Down, Move, Up, Down2, Move2, Up2, Tap, Key, Pause, Resume, FocusLost, Focus, Quit };

struct ScriptEvent {
    int64_t timeNs = 0;  // unscaled clock since start, rounded to the microsecond
    ScriptVerb verb = ScriptVerb::Quit;
    glm::vec2 position{0.0f};  // down/move/up and their second-finger forms
    std::string name;          // tap (an object name) and key (a key name)
    int line = 0;              // 1-based line in the script, for messages
};

}  // namespace engine
