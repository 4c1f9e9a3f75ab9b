/*
 * Turns a JSON settings object into calls on Physics and Time. The work runs in two passes: Parse
 * checks every member and collects the values in a Parsed, then ApplySettings hands over those
 * that were present. Since errors are thrown only during the first pass, a bad value leaves all
 * the current settings as they were.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace engine::physics {

namespace {

// Being noreturn, it can end a function that returns a value, as in Layer. The path in `where`
// grows on the way down, so a bad second layer in the first pair is reported at
// physics/ignoreLayerCollisions/0/1.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw PhysicsSettingsError("physics settings: " + where + ": " + what);
}

float Number(const nlohmann::json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    double d = v.get<double>();
    // The bound lies just under the largest float, so the cast below stays in range: 1e39 is
    // finite as a double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Fail(where, "expected a finite number");
    return static_cast<float>(d);
}

int Layer(const nlohmann::json& v, const std::string& where, const nlohmann::json* names) {
    if (v.is_number_integer()) {
        int layer = v.get<int>();
        if (layer < 0 || layer >= Physics::kLayerCount)
            Fail(where, "layer " + std::to_string(layer) + " is not in 0..31");
        return layer;
    }
    if (v.is_string()) {
        std::string name = v.get<std::string>();
        // A name's position in the list is its layer number: with ["Default", "Ball"], "Ball"
        // gives 1. The first match wins, entries past 31 are not searched, and an empty name
        // matches nothing, so unnamed slots cannot be picked.
        if (names && names->is_array() && !name.empty())
            for (size_t i = 0; i < names->size() && i < static_cast<size_t>(Physics::kLayerCount); ++i)
                if ((*names)[i].is_string() && (*names)[i].get<std::string>() == name)
                    return static_cast<int>(i);
        Fail(where, "no layer is named '" + name + "'");
    }
    Fail(where, "expected a layer index or name");
}

// An empty optional means the member was absent and its setting stays untouched. An empty
// `ignored` list is different: it is present, and clears the matrix.
struct Parsed {
    std::optional<math::Vec3> gravity;
    std::optional<float> step;
    std::optional<PhysicMaterial> material;
    std::optional<float> maxSpin;
    std::optional<bool> hitTriggers;
    std::optional<std::vector<std::pair<int, int>>> ignored;
};

Parsed Parse(const nlohmann::json& p, const nlohmann::json* names) {
    if (!p.is_object()) Fail("physics", "expected an object");
    Parsed out;
    for (auto it = p.begin(); it != p.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        std::string where = "physics/" + key;
        if (key == "gravity") {
            if (!v.is_array() || v.size() != 3) Fail(where, "expected [x, y, z]");
            out.gravity = math::Vec3(Number(v[0], where + "/0"), Number(v[1], where + "/1"),
                                     Number(v[2], where + "/2"));
        } else if (key == "fixedTimestep") {
            float step = Number(v, where);
            // Catches tiny values too: 1e-50 passes Number but becomes 0 as a float.
            if (!(step > 0.0f)) Fail(where, "the step must be positive");
            out.step = step;
        } else if (key == "defaultMaterial") {
            if (!v.is_object()) Fail(where, "expected an object");
            // Starts from a fresh PhysicMaterial, so members left out take its initial values, not
            // those of the default material now in force.
            PhysicMaterial m;
            for (auto mt = v.begin(); mt != v.end(); ++mt) {
                std::string w = where + "/" + mt.key();
                float x = Number(mt.value(), w);
                if (x < 0.0f) Fail(w, "cannot be negative");
                if (mt.key() == "dynamicFriction")
                    m.dynamicFriction = x;
                else if (mt.key() == "staticFriction")
                    m.staticFriction = x;
                else if (mt.key() == "bounciness" && x <= 1.0f)
                    m.bounciness = x;
                else if (mt.key() == "bounciness")
                    Fail(w, "expected a value in 0..1");
                else
                    Fail(w, "unknown member");
            }
            out.material = m;
        } else if (key == "defaultMaxAngularVelocity") {
            float w = Number(v, where);
            if (w < 0.0f) Fail(where, "cannot be negative");
            out.maxSpin = w;
        } else if (key == "queriesHitTriggers") {
            if (!v.is_boolean()) Fail(where, "expected true or false");
            out.hitTriggers = v.get<bool>();
        } else if (key == "ignoreLayerCollisions") {
            if (!v.is_array()) Fail(where, "expected a list of layer pairs");
            std::vector<std::pair<int, int>> pairs;
            for (size_t i = 0; i < v.size(); ++i) {
                std::string w = where + "/" + std::to_string(i);
                if (!v[i].is_array() || v[i].size() != 2) Fail(w, "expected a pair of layers");
                pairs.emplace_back(Layer(v[i][0], w + "/0", names), Layer(v[i][1], w + "/1", names));
            }
            out.ignored = std::move(pairs);
        } else {
            Fail(where, "unknown member");
        }
    }
    return out;
}

}  // namespace

void ApplySettings(const nlohmann::json& settings) {
    const nlohmann::json* physics = &settings;
    const nlohmann::json* names = nullptr;
    // Without a "physics" member the object itself is read as the physics settings; `names` then
    // stays null and layers can be given by index only.
    if (settings.is_object() && settings.contains("physics")) {
        physics = &settings["physics"];
        if (settings.contains("layers")) names = &settings["layers"];
    }
    Parsed s = Parse(*physics, names);

    if (s.gravity) Physics::setGravity(*s.gravity);
    if (s.step) Time::setFixedDeltaTime(*s.step);
    if (s.material) Physics::setDefaultMaterial(*s.material);
    if (s.maxSpin) Physics::setDefaultMaxAngularVelocity(*s.maxSpin);
    if (s.hitTriggers) Physics::setQueriesHitTriggers(*s.hitTriggers);
    if (s.ignored) {
        // The list replaces earlier ignores instead of adding to them, so every pair is first set
        // to collide. The matrix is symmetric, hence b starts at a, which also covers a layer
        // against itself.
        for (int a = 0; a < Physics::kLayerCount; ++a)
            for (int b = a; b < Physics::kLayerCount; ++b) Physics::IgnoreLayerCollision(a, b, false);
        for (auto [a, b] : *s.ignored) Physics::IgnoreLayerCollision(a, b, true);
    }
}

void ApplySettings(const nlohmann::ordered_json& settings) {
    // Goes through text because the two JSON types differ in how they store objects; member order
    // has no effect on the values applied.
    ApplySettings(nlohmann::json::parse(settings.dump()));
}

}  // namespace engine::physics
