#pragma once
// The keyboard keys the engine knows by name. Scripts, backends and game code all use these
// names: "space", "escape", "return", "backspace", "tab", "left", "right", "up", "down",
// "a".."z", "0".."9", "f1".."f12". Names are lower case and matched exactly.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyNames {
  public:
    static bool IsValid(std::string_view name);
    // Every valid name, in a fixed order (for help texts and error messages).
    static const std::vector<std::string>& All();
};

}  // namespace engine
