#pragma once
// SettingsError: a settings file that cannot be used (missing, malformed JSON, a member of the
// wrong type). The message names the file and the member, never a value.
#include <stdexcept>
#include <string>

namespace engine::services {

class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::services
