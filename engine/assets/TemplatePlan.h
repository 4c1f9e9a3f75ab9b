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
//    "rect": {"anchorMin": [0, 1], "anchoredPosition": [40, -40], "sizeDelta": [200, 80]},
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
//
// An object with a "rect" member, or with a component whose type asks for one (the UI's), is built
// with that transform type ("rect" names the registered "RectTransform") in place of the plain
// Transform; "rect" holds the fields of that type. Its "transform" still gives the local position
// (when given), rotation and scale; the rect's fields are written after them.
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
    bool positionSet = false;  // the template gave a position (else the new transform keeps its own)
    // A derived transform type and the fields of its "rect" member; null for the plain Transform.
    const TypeInfo* transformType = nullptr;
    std::vector<std::pair<const FieldInfo*, PlanValue>> transformFields;
    std::vector<PlanComponent> components;
    std::vector<PlanNode> children;
};

struct TemplatePlan {
    // The member naming a UI object's rect, and the registered transform type it builds.
    static constexpr const char* kRectMember = "rect";
    static constexpr const char* kRectType = "RectTransform";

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
