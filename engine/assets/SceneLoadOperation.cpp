/*
 * Defines the destructor where TemplatePlan is a complete type, which destroying plan_ requires.
 */
#include "engine/assets/SceneLoadOperation.h"

#include "engine/assets/TemplatePlan.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(int buildIndex) : buildIndex_(buildIndex) {}
SceneLoadOperation::~SceneLoadOperation() = default;

}  // namespace engine
