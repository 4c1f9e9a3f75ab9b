#pragma once
// TextMesh: a text label in the world (a floating rank board over a ball), drawn facing along
// the transform's forward axis. Its height in world units is characterSize × fontSize / 10 per
// line; the anchor says which point of the text block sits at the transform's position.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

enum class TextMeshAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextMeshAlignment { Left, Center, Right };

class TextMesh final : public Component {
  public:
    TextMesh() = default;
    // Registers the type with its reflected fields.
    static void RegisterType();

    std::string text;
    math::Vec4 color{1.0f};
    int fontSize = 0;  // 0: the font's own size (13)
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextMeshAnchor anchor = TextMeshAnchor::UpperLeft;
    TextMeshAlignment alignment = TextMeshAlignment::Left;

    // The world height of one line.
    float lineHeight() const;
};

}  // namespace engine
