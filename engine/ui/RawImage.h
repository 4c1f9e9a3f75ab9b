#pragma once
// RawImage: a texture shown as it is (an ad's picture, a camera's render texture), by name, with
// its size in pixels, which code reads back to lay itself out.
#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
  public:
    RawImage() = default;

    const std::string& texture() const { return texture_; }
    void setTexture(const std::string& name) { texture_ = name; }
    // Pixels; zero for none.
    const glm::vec2& textureSize() const { return textureSize_; }
    void setTextureSize(const glm::vec2& size) { textureSize_ = size; }
    void SetTexture(const std::string& name, const glm::vec2& size) {
        texture_ = name;
        textureSize_ = size;
    }

    // Sizes the rect to the texture's pixel size (nothing without a texture size).
    void SetNativeSize();

    static void RegisterType();

  private:
    std::string texture_;
    glm::vec2 textureSize_{0.0f};
};

}  // namespace engine
