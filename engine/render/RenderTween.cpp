/*
 * Builds tweens for materials, lights and labels by handing Tweens::To a getter, a setter, an end
 * value, a duration and the component as target. The lambdas capture a raw component pointer, so
 * they are valid only while the component lives; passing the Ref as the target is what ties the
 * tween to that lifetime.
 */
#include "engine/render/RenderTween.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween RenderTween::Color(const Ref<Renderer>& renderer, const math::Vec4& to, float duration,
                         const std::string& property) {
    Renderer* r = renderer.get();
    // The property name is captured by value because the parameter is a reference, possibly to a
    // temporary made from the default argument, and the lambdas outlive this call. Even the getter
    // goes through material(), so merely reading the start value gives the renderer its own copy.
    return Tweens::To<math::Vec4>([r, property] { return r->material().GetColor(property); },
                                  [r, property](math::Vec4 c) { r->material().SetColor(property, c); }, to,
                                  duration, renderer);
}

Tween RenderTween::Fade(const Ref<Renderer>& renderer, float alpha, float duration,
                        const std::string& property) {
    Renderer* r = renderer.get();
    return Tweens::To<float>([r, property] { return r->material().GetColor(property).w; },
                             [r, property](float a) {
                                 // Reads the colour afresh at each step and replaces only w, so
                                 // red, green and blue changed meanwhile are kept: (1, 0, 0, 1)
                                 // written with a = 0.5 becomes (1, 0, 0, 0.5). A Color tween on
                                 // the same property writes w too, so the two would overwrite each
                                 // other's alpha.
                                 math::Vec4 c = r->material().GetColor(property);
                                 c.w = a;
                                 r->material().SetColor(property, c);
                             },
                             alpha, duration, renderer);
}

Tween RenderTween::Float(const Ref<Renderer>& renderer, const std::string& property, float to,
                         float duration) {
    Renderer* r = renderer.get();
    return Tweens::To<float>([r, property] { return r->material().GetFloat(property); },
                             [r, property](float v) { r->material().SetFloat(property, v); }, to, duration,
                             renderer);
}

Tween RenderTween::Color(const Ref<Light>& light, const math::Vec4& to, float duration) {
    Light* l = light.get();
    return Tweens::To<math::Vec4>([l] { return l->color; }, [l](math::Vec4 c) { l->color = c; }, to, duration,
                                  light);
}

Tween RenderTween::Intensity(const Ref<Light>& light, float to, float duration) {
    Light* l = light.get();
    return Tweens::To<float>([l] { return l->intensity; }, [l](float v) { l->intensity = v; }, to, duration,
                             light);
}

Tween RenderTween::Color(const Ref<TextMesh>& text, const math::Vec4& to, float duration) {
    TextMesh* t = text.get();
    return Tweens::To<math::Vec4>([t] { return t->color; }, [t](math::Vec4 c) { t->color = c; }, to, duration,
                                  text);
}

Tween RenderTween::Fade(const Ref<TextMesh>& text, float alpha, float duration) {
    TextMesh* t = text.get();
    // Only w is written, so this can run beside other code that changes the label's red, green or
    // blue.
    return Tweens::To<float>([t] { return t->color.w; }, [t](float a) { t->color.w = a; }, alpha, duration,
                             text);
}

}  // namespace engine
