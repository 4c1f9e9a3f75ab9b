/*
 * Builds tweens for UI components by giving Tweens::To a getter, a setter, an end value, a
 * duration and the component as target. The lambdas hold their own copy of the ref, so the
 * caller's may go away while the tween runs. They dereference it unchecked, which relies on the
 * target argument to end the tween with its component.
 */
#include "engine/ui/UITween.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween UITween::AnchorPos(const Ref<RectTransform>& rt, const glm::vec2& to, float duration) {
    return Tweens::To<glm::vec2>([rt] { return rt->anchoredPosition(); },
                                 [rt](glm::vec2 v) { rt->setAnchoredPosition(v); }, to, duration, rt);
}

Tween UITween::AnchorPosX(const Ref<RectTransform>& rt, float to, float duration) {
    return Tweens::To<float>([rt] { return rt->anchoredPosition().x; },
                             [rt](float x) {
                                 // Reads y at each write rather than once at creation, so
                                 // AnchorPosY or a direct move can change y while this runs. With
                                 // x going to 100 and y moved from 0 to 40 meanwhile, the rect
                                 // ends at {100, 40}.
                                 rt->setAnchoredPosition({x, rt->anchoredPosition().y});
                             },
                             to, duration, rt);
}

Tween UITween::AnchorPosY(const Ref<RectTransform>& rt, float to, float duration) {
    return Tweens::To<float>([rt] { return rt->anchoredPosition().y; },
                             [rt](float y) {
                                 // x is likewise read live; a captured x would undo whatever
                                 // AnchorPosX wrote since.
                                 rt->setAnchoredPosition({rt->anchoredPosition().x, y});
                             },
                             to, duration, rt);
}

Tween UITween::Fade(const Ref<CanvasGroup>& group, float to, float duration) {
    return Tweens::To<float>([group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, to,
                             duration, group);
}

// Interpolates all four components together, so it overlaps with Fade on the same graphic: run
// both and each overwrites the other's alpha.
Tween UITween::Color(const Ref<Graphic>& graphic, const glm::vec4& to, float duration) {
    return Tweens::To<glm::vec4>([graphic] { return graphic->color(); },
                                 [graphic](glm::vec4 c) { graphic->setColor(c); }, to, duration, graphic);
}

Tween UITween::Fade(const Ref<Graphic>& graphic, float to, float duration) {
    return Tweens::To<float>([graphic] { return graphic->alpha(); },
                             [graphic](float a) { graphic->setAlpha(a); }, to, duration, graphic);
}

Tween UITween::Color(const Ref<Outline>& outline, const glm::vec4& to, float duration) {
    return Tweens::To<glm::vec4>([outline] { return outline->effectColor(); },
                                 [outline](glm::vec4 c) { outline->setEffectColor(c); }, to, duration,
                                 outline);
}

Tween UITween::Fade(const Ref<Outline>& outline, float to, float duration) {
    return Tweens::To<float>([outline] { return outline->alpha(); },
                             [outline](float a) { outline->setAlpha(a); }, to, duration, outline);
}

Tween UITween::FillAmount(const Ref<Image>& image, float to, float duration) {
    return Tweens::To<float>([image] { return image->fillAmount(); },
                             [image](float f) { image->setFillAmount(f); }, to, duration, image);
}

}  // namespace engine
