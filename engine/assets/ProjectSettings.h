#pragma once
// ProjectSettings: content/ProjectSettings.json: the tags, the 32 layer names and the scene build
// list. Members this module does not read (the "physics" object, ...) are kept in json() for the
// modules that own them. Until a file is loaded the settings hold one layer ("Default", 0), no
// tag list (any tag is accepted) and no scenes.
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ProjectSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ProjectSettings {
  public:
    static constexpr int kLayerCount = 32;

    // Loads a settings file; a missing or malformed one throws ProjectSettingsError naming the
    // file and the member, and leaves the current settings as they were.
    static void Load(const std::string& file);
    // Loads <content root>/ProjectSettings.json.
    static void LoadDefault();
    // Back to the built-in state (tests).
    static void Reset();

    static bool loaded();
    static const std::string& file();
    static const std::vector<std::string>& tags();
    static bool IsTag(const std::string& tag);  // true for every tag while no list is loaded
    static const std::array<std::string, kLayerCount>& layers();
    // The scene build list: resource paths such as "Scenes/Startup" (index = build index).
    static const std::vector<std::string>& scenes();
    static const nlohmann::ordered_json& json();
};

}  // namespace engine
