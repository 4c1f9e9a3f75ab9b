#pragma once
// The --dump document: the clock, every scene's object tree (names, tags, layers, active flags,
// world placement, components with their reflected fields) and extra sections that modules
// contribute (the preference store).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::app {

using Json = nlohmann::ordered_json;

class StateDump {
  public:
    // Writes a component's reflected fields; absent until the asset module provides one.
    static void SetFieldWriter(std::function<Json(const Component&)> writer);
    // Adds (or replaces) a top-level section computed when the dump is taken.
    static void AddSection(const std::string& name, std::function<Json()> fn);

    static Json Take();
    static Json ObjectTree(const GameObject& g);
    // Writes the document; throws std::runtime_error naming the file when it cannot.
    static void Write(const std::string& path);
};

}  // namespace engine::app
