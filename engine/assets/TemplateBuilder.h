#pragma once
// TemplateBuilder: makes the objects of a TemplatePlan. The whole tree is created deferred (no
// lifecycle callback runs), its fields are written, then references and method bindings are
// resolved against the new tree. Any issue destroys the partial tree at once and throws a
// TemplateError; otherwise the caller starts the roots with GameObject::ActivateDeferred.
//
// Reference paths are relative to the object holding the field: "." is itself, ".." its parent,
// "Body/Core" a path of children (the first child of each name). A path cannot climb above the
// built roots; from a root, ".." reaches the level of the roots, so scene objects can name each
// other ("../Gate").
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
    void Fill(GameObject& g, const PlanNode& n);
    void Attach(GameObject& g, const PlanComponent& pc);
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
    std::vector<Pending> pending_;
    std::vector<TemplateIssue> issues_;
};

}  // namespace engine
