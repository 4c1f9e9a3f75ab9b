#pragma once
// TemplateBuilder: makes the objects of a TemplatePlan. The whole tree is created deferred (no
// lifecycle callback runs), its fields are written through the registry (so a property's setter
// runs), then the fields holding references and method bindings are written, resolved against
// the new tree. A setter refusing a value (std::logic_error) is an issue at the field. Any issue destroys the
// partial tree at once and throws a TemplateError; otherwise the caller starts the roots with
// GameObject::ActivateDeferred.
//
// Reference paths are relative to the object holding the field: "." is itself, ".." its parent,
// "Body/Core" a path of children (the first child of each name). A path cannot climb above the
// built roots; from a root, ".." reaches the level of the roots, so scene objects can name each
// other ("../Gate").
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TemplatePlan.h"

namespace engine {

class GameObject;
class Transform;

class TemplateBuilder {
  public:
    explicit TemplateBuilder(const TemplatePlan& plan) : plan_(plan) {}

    // Builds every root under `parent` (nullptr: as roots of the active scene).
    std::vector<GameObject*> Build(Transform* parent);

  private:
    struct Pending {
        GameObject* holder;
        FieldCodec::Deferred value;
        const Template* source;
    };
    // A field holding references, written once the whole tree exists.
    struct RefField {
        GameObject* holder;
        Component* component;
        const FieldInfo* field;
        PlanValue value;
    };
    void Fill(GameObject& g, const PlanNode& n);
    // The node's derived transform, or null for the plain one.
    static std::unique_ptr<Transform> MakeTransform(const PlanNode& n);
    void Attach(GameObject& g, const PlanComponent& pc);
    // Reads `v` into the field and resolves its reference parts within the one registry write.
    void WriteField(GameObject& g, Component& c, const FieldInfo& f, const PlanValue& v);
    void Resolve(const Pending& p);
    void Binding(const Pending& p);
    // The object a relative path names, or nullptr with `why`.
    GameObject* Find(GameObject* from, const std::string& path, std::string& why) const;
    bool ParseRef(const Pending& p, const nlohmann::ordered_json& v, const std::string& ptr, GameObject*& obj,
                  std::string& component);
    void Issue(const Template* source, const std::string& pointer, std::string message);
    void DestroyAll();

    const TemplatePlan& plan_;
    std::vector<GameObject*> roots_;
    std::vector<RefField> refFields_;
    std::vector<TemplateIssue> issues_;
};

}  // namespace engine
