/*
 * Formats a script problem into the exception's text, such as `a.txt:3: bad verb: "foo"`, while
 * keeping the source and line readable as separate values.
 */
#include "engine/input/ScriptError.h"

namespace engine {

ScriptError::ScriptError(const std::string& source, int line, const std::string& message,
                         const std::string& text)
    : std::runtime_error(source + ":" + std::to_string(line) + ": " + message + ": \"" + text + "\""),
      source_(source),
      line_(line) {}

ScriptError::ScriptError(const std::string& source, const std::string& message)
    : std::runtime_error(source + ": " + message), source_(source) {}

}  // namespace engine
