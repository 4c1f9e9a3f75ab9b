#pragma once
// A malformed input script, or one that cannot be read: what() names the file, the line number
// and the offending line.
#include <stdexcept>
#include <string>

namespace engine {

class ScriptError : public std::runtime_error {
  public:
    ScriptError(const std::string& source, int line, const std::string& message, const std::string& text);
    // A file-level problem (cannot be opened); line() is 0.
    ScriptError(const std::string& source, const std::string& message);

    const std::string& source() const { return source_; }
    int line() const { return line_; }

  private:
    std::string source_;
    int line_ = 0;
};

}  // namespace engine
