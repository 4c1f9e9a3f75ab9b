#pragma once
// The "physics" object of the project settings (content/ProjectSettings.json):
//
//   "physics": {
//     "gravity": [0, -9.81, 0],
//     "fixedTimestep": 0.02,
//     "defaultMaterial": { "dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0 },
//     "defaultMaxAngularVelocity": 7,
//     "queriesHitTriggers": true,
//     "ignoreLayerCollisions": [ ["Ball", "Trigger"], [8, 12] ]
//   }
//
// Every member is optional. Layers are indices 0..31 or names from the settings' "layers" list.
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::physics {

class PhysicsSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Applies the settings: either the whole settings document (its "physics" member is read, and
// its "layers" names resolve layer names) or the "physics" object itself. A malformed value
// throws PhysicsSettingsError naming the member, before anything is applied.
void ApplySettings(const nlohmann::json& settings);
void ApplySettings(const nlohmann::ordered_json& settings);

}  // namespace engine::physics
