#pragma once
// RenderTween: tweens of render values on the one tween engine (Tweens). Each targets the
// component it changes (Tweens::Kill(renderer) stops it; it stops silently when the component
// dies), starts from the value it finds when it begins playing, and writes the renderer's own
// material copy, never the shared asset.
//   RenderTween::Color(renderer, {1, 0, 0, 1}, 0.5f);
//   RenderTween::Float(renderer, "_Saturation", 0.25f, 2.0f).SetEase(Ease::Linear);
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace engine {

class Light;
class Renderer;
class TextMesh;

class RenderTween {
  public:
    // A colour property of the renderer's first material ("_Color" by default), or its alpha.
    static Tween Color(const Ref<Renderer>& renderer, const math::Vec4& to, float duration,
                       const std::string& property = "_Color");
    static Tween Fade(const Ref<Renderer>& renderer, float alpha, float duration,
                      const std::string& property = "_Color");
    // A float property of the renderer's first material.
    static Tween Float(const Ref<Renderer>& renderer, const std::string& property, float to, float duration);
    // A light's colour and intensity.
    static Tween Color(const Ref<Light>& light, const math::Vec4& to, float duration);
    static Tween Intensity(const Ref<Light>& light, float to, float duration);
    // A world-space label's colour, or its alpha.
    static Tween Color(const Ref<TextMesh>& text, const math::Vec4& to, float duration);
    static Tween Fade(const Ref<TextMesh>& text, float alpha, float duration);
};

}  // namespace engine
