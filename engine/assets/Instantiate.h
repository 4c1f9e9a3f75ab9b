#pragma once
// Instantiate: a new object tree from a template. Everything is created and every reference
// resolved before the first Awake; then Awake/OnEnable run depth-first (when the tree is
// active). A bad template throws TemplateError and leaves nothing behind. The instance keeps
// the template root's name.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"

namespace engine {

// Under `parent` (keeping the template's local placement) or as a root of the active scene.
Ref<GameObject> Instantiate(const TemplateHandle& t, Transform* parent = nullptr);
// At a world position and rotation.
Ref<GameObject> Instantiate(const TemplateHandle& t, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
// Loads a template field's template first; an empty or missing one is a TemplateError.
Ref<GameObject> Instantiate(const TemplateRef& t, Transform* parent = nullptr);
Ref<GameObject> Instantiate(const TemplateRef& t, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

}  // namespace engine
