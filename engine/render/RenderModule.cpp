#include "engine/render/RenderModule.h"

#include "engine/render/Camera.h"

namespace engine::render {

void RegisterComponents() {
    Camera::RegisterType();
}

}  // namespace engine::render
