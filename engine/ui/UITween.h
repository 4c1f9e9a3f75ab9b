#pragma once
// UITween: the tweens of UI values, on the one tween engine (Tweens). Each targets the component
// it animates (Tweens::Kill(component) stops it; it stops silently when the component dies), starts
// from the value it finds when it begins playing, and writes through the component's setter.
// A rect is a transform, so the transform tweens (Tweens::Scale, Rotate, ...) work on it too.
//   UITween::AnchorPos(rect, {0, 400}, 0.81f).OnComplete({*this, [this] { Hide(); }});
//   UITween::Fade(canvasGroup, 1.0f, 0.3f).SetUnscaled();
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class Outline;
class RectTransform;

class UITween {
  public:
    // Anchored position: both axes, or one (the other keeps its live value).
    static Tween AnchorPos(const Ref<RectTransform>& rt, const glm::vec2& to, float duration);
    static Tween AnchorPosX(const Ref<RectTransform>& rt, float to, float duration);
    static Tween AnchorPosY(const Ref<RectTransform>& rt, float to, float duration);
    // Canvas-group alpha.
    static Tween Fade(const Ref<CanvasGroup>& group, float to, float duration);
    // A graphic's (an image's, a text's) colour, or its alpha alone.
    static Tween Color(const Ref<Graphic>& graphic, const glm::vec4& to, float duration);
    static Tween Fade(const Ref<Graphic>& graphic, float to, float duration);
    // An outline's colour, or its alpha alone.
    static Tween Color(const Ref<Outline>& outline, const glm::vec4& to, float duration);
    static Tween Fade(const Ref<Outline>& outline, float to, float duration);
    // An image's fill amount.
    static Tween FillAmount(const Ref<Image>& image, float to, float duration);
};

}  // namespace engine
