#include "engine/input/KeyNames.h"

#include <unordered_set>

namespace engine {

namespace {

std::vector<std::string> BuildNames() {
    std::vector<std::string> names = {"space", "escape", "return", "backspace", "tab",
                                      "left",  "right",  "up",     "down"};
    for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) names.push_back("f" + std::to_string(i));
    return names;
}

}  // namespace

const std::vector<std::string>& KeyNames::All() {
    static const std::vector<std::string> names = BuildNames();
    return names;
}

bool KeyNames::IsValid(std::string_view name) {
    // Asked for every key of every frame (the key queries check their name), so not a scan of the
    // list; the views point into All()'s strings, which live as long as the program.
    static const std::unordered_set<std::string_view> names(All().begin(), All().end());
    return names.count(name) != 0;
}

}  // namespace engine
