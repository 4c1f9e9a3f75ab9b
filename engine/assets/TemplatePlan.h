#pragma once
// TemplatePlan: a template expanded into the object tree it describes, before any object
// exists: nested templates inlined, overrides applied, node properties read. Field values stay
// JSON (with the file and pointer they came from) until the builder writes them into the new
// components. Every document the plan points into is held by it.
//
// The template format (members starting with "//" are comments):
//   {"name": "Coin", "tag": "Collectable", "layer": "Ground" or 8, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees) or
//                  {"x", "y", "z", "w"}, "scale": [x, y, z] or s},
//    "components": [{"type": "Marker", "enabled": false, "fields": {"id": 3}}],
//    "children": [ ...objects... ]}
// An object may instead be a nested template, {"template": "Prefabs/Coin", ...}: the nested
// root's members are replaced by the ones given here, "components" and "children" given here
// are added, and "overrides" changes the nested tree:
//   "overrides": {"Body/Core": {"active": false, "Marker": {"id": 5, "enabled": false},
//                               "children": [...], "components": [...]}}
// keyed by the object's path from the nested root ("." for the root); a component type names
// the first component of that type there, and each field given replaces the whole value (a
// list as a whole). Overrides can add children and components, never remove any.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Registry.h"

namespace engine {

struct PlanValue {
    const nlohmann::ordered_json* value = nullptr;
    const Template* source = nullptr;
    std::string pointer;
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    PlanValue origin;  // where the component was declared
    std::optional<PlanValue> enabled;
    std::vector<std::pair<const FieldInfo*, PlanValue>> fields;  // one entry per field, last value wins
    void SetField(const FieldInfo* f, PlanValue v);
};

struct PlanNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<PlanComponent> components;
    std::vector<PlanNode> children;
};

struct TemplatePlan {
    std::vector<TemplateHandle> documents;
    std::vector<PlanNode> roots;
    std::vector<TemplateIssue> issues;
    nlohmann::ordered_json settings;  // a scene's "settings" member, when it has one

    // One root from a template document.
    static TemplatePlan ForTemplate(const TemplateHandle& t);
    // The roots of a scene document: {"objects": [...], "settings": {...}}.
    static TemplatePlan ForScene(const TemplateHandle& t);
};

}  // namespace engine
