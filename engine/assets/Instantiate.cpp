/*
 * Makes live objects from a template in two stages: Build plans and constructs the whole tree
 * while it is still dormant, then ActivateDeferred wakes it. The TemplateRef overloads only obtain
 * a handle and then take the same route.
 */
#include "engine/assets/Instantiate.h"

#include <stdexcept>

#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplatePlan.h"

namespace engine {

namespace {

GameObject& Build(const TemplateHandle& t, Transform* parent) {
    if (!t) throw std::invalid_argument("Instantiate: no template");
    // A null parent is fine and means a scene root; a destroyed one is refused before any object
    // is made.
    if (parent && !parent->IsAlive())
        throw TemplateError(t->file(), "", "Instantiate: the parent has been destroyed");
    TemplatePlan plan = TemplatePlan::ForTemplate(t);
    return *TemplateBuilder(plan).Build(parent).front();
}

TemplateHandle LoadRef(const TemplateRef& t) {
    if (t.empty()) throw std::invalid_argument("Instantiate: no template");
    TemplateHandle h = t.Load();
    // Reported here because the path is still known; Build would see only a null handle.
    if (!h) throw TemplateError(t.path(), "", "no template '" + t.path() + "'");
    return h;
}

}  // namespace

Ref<GameObject> Instantiate(const TemplateHandle& t, Transform* parent) {
    GameObject& g = Build(t, parent);
    g.ActivateDeferred();
    return Ref<GameObject>(g);
}

Ref<GameObject> Instantiate(const TemplateHandle& t, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent) {
    GameObject& g = Build(t, parent);
    // The pose is set before activation, so Awake already sees the final position and rotation.
    g.transform().SetPositionAndRotation(position, rotation);
    g.ActivateDeferred();
    return Ref<GameObject>(g);
}

Ref<GameObject> Instantiate(const TemplateRef& t, Transform* parent) {
    return Instantiate(LoadRef(t), parent);
}

Ref<GameObject> Instantiate(const TemplateRef& t, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent) {
    return Instantiate(LoadRef(t), position, rotation, parent);
}

}  // namespace engine
