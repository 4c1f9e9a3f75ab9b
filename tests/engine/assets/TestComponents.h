/*
 * Provides behaviours whose fields and properties cover the value kinds the asset code has to
 * fill, and the one call that makes them known to the registry. The lifecycle callbacks of Marker
 * and Probe, and Ping, append lines to one shared journal, so a test can compare the order of
 * calls across objects. RegisterTestTypes has to run before a type, field or method is looked up
 * by name. Nothing here empties the journal, so a test that compares it whole must clear it first.
 */
#pragma once
// Test components with every field kind and a lifecycle journal, shared by the asset tests and the
// template fuzz target (no test framework here).
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/MethodBinding.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/math/AnimationCurve.h"

namespace assets_test {

// A static inside an inline function is one object for the whole program, so every source file
// that includes this header writes to the same list. It is returned by reference so that a caller
// can clear it too.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

enum class Mode { Idle = 0, Rolling = 1, Flying = 2 };
enum class Raw { A = 0, B = 1, C = 2 };  // no registered names: integers only

class Marker : public engine::Behaviour {
  public:
    int id = 0;
    void SetId(int v) { id = v; }
    void Ping() { Journal().push_back("Ping " + name()); }
    void Awake() override { Journal().push_back("Awake Marker " + name()); }
    void OnDestroy() override { Journal().push_back("OnDestroy Marker " + name()); }
};

class Probe : public engine::Behaviour {
  public:
    int count = 0;
    int64_t big = 0;
    float speed = 1.0f;
    double precise = 0.0;
    bool flag = false;
    std::string label;
    Mode mode = Mode::Idle;
    Raw rawMode = Raw::A;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    glm::vec4 tint{1.0f};
    // By default glm's constructor takes w first, so this is the identity rotation.
    glm::quat rot{1, 0, 0, 0};
    engine::math::AnimationCurve curve;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Marker> marker;
    engine::TemplateRef prefab;
    std::string sprite;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<engine::TemplateRef> prefabs;
    engine::MethodBinding onHit;

    // Stays false until Awake runs. An unset target counts as ready, and anchor, marker and
    // targets are not looked at.
    bool refsReadyAtAwake = false;
    void Awake() override {
        // References are resolved before any Awake: a set reference is alive here.
        refsReadyAtAwake = target.empty() || target.alive();
        Journal().push_back("Awake Probe " + name());
    }
    void OnDestroy() override { Journal().push_back("OnDestroy Probe " + name()); }
};

// A behaviour whose reflected values are properties: the level setter keeps it at most 10 and
// refuses a negative one; the marker setter notes the marker's id as it is given.
class Gauge : public engine::Behaviour {
  public:
    int level() const { return level_; }
    // The check comes before the assignment, so a refused -1 leaves the old level in place, while
    // 25 is stored as 10.
    void setLevel(int v) {
        if (v < 0) throw std::invalid_argument("a level cannot be negative");
        level_ = std::min(v, 10);
    }
    const engine::Ref<Marker>& marker() const { return marker_; }
    void setMarker(const engine::Ref<Marker>& m) {
        marker_ = m;
        markerIdWhenSet = m ? m->id : -1;
    }
    // -2 means the setter has not run and -1 that it was given an empty reference. Otherwise this
    // is a copy of the id at that moment: a later SetId does not alter it, so it shows whether the
    // marker's own fields were filled before the reference was handed over.
    int markerIdWhenSet = -2;

  private:
    int level_ = 0;
    engine::Ref<Marker> marker_;
};

// The strings are the names by which data reaches the members, so renaming one breaks the data
// that uses it. Raw gets no Enum entry on purpose of its integer-only rule, and refsReadyAtAwake
// and markerIdWhenSet are left out because code sets them, not data.
inline void RegisterTestTypes() {
    using engine::Registry;
    Registry::Enum<Mode>("Mode",
                         {{"Idle", Mode::Idle}, {"Rolling", Mode::Rolling}, {"Flying", Mode::Flying}});
    Registry::Register<Marker>("Marker")
        .Field("id", &Marker::id)
        .Method("SetId", &Marker::SetId)
        .Method("Ping", &Marker::Ping);
    Registry::Register<Probe>("Probe")
        .Field("count", &Probe::count)
        .Field("big", &Probe::big)
        .Field("speed", &Probe::speed)
        .Field("precise", &Probe::precise)
        .Field("flag", &Probe::flag)
        .Field("label", &Probe::label)
        .Field("mode", &Probe::mode)
        .Field("rawMode", &Probe::rawMode)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("v4", &Probe::v4)
        .Field("tint", &Probe::tint)
        .Field("rot", &Probe::rot)
        .Field("curve", &Probe::curve)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("marker", &Probe::marker)
        .Field("prefab", &Probe::prefab)
        .Asset("sprite", &Probe::sprite, "Sprite")
        .Field("numbers", &Probe::numbers)
        .Field("targets", &Probe::targets)
        .Field("prefabs", &Probe::prefabs)
        .Field("onHit", &Probe::onHit);
    Registry::Register<Gauge>("Gauge")
        .Property("level", &Gauge::level, &Gauge::setLevel)
        .Property("marker", &Gauge::marker, &Gauge::setMarker);
}

// The build has to define SKYROLL_SOURCE_DIR as a string; without it, a target that includes this
// header does not compile.
inline std::string TestContent() {
    return std::string(SKYROLL_SOURCE_DIR) + "/tests/engine/assets/content";
}

}  // namespace assets_test
