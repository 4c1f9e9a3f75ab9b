/*
 * Moves one rect across the canvas with a single tween and shapes the trail from the motion it
 * observes. ShowSwipe places the rect and starts the tween, whose callbacks run OnSwipeStart,
 * OnSwipeUpdate and OnSwipeComplete. Each update turns the step since prevPosition into angle and
 * speed, which SetTrail applies to the pictures. Init has to come first: it caches the rect,
 * without which ShowSwipe starts nothing, and the size the tail is scaled from.
 */
#include "game/play/TutorialTouchView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"

namespace game {

void TutorialTouchView::RegisterType() {
    engine::Registry::Register<TutorialTouchView>("TutorialTouchView")
        .Field("canvasRect", &TutorialTouchView::canvasRect)
        .Field("trailHead", &TutorialTouchView::trailHead)
        .Field("trailTail", &TutorialTouchView::trailTail)
        .Field("hand", &TutorialTouchView::hand)
        .Field("trailInitialSize", &TutorialTouchView::trailInitialSize)
        .Field("rectTransform", &TutorialTouchView::rectTransform)
        .Field("prevPosition", &TutorialTouchView::prevPosition)
        .Field("speed", &TutorialTouchView::speed)
        .Field("angle", &TutorialTouchView::angle)
        .Field("showingHand", &TutorialTouchView::showingHand)
        .Method("Init", &TutorialTouchView::Init)
        .Method("OnSwipeStart", &TutorialTouchView::OnSwipeStart)
        .Method("OnSwipeUpdate", &TutorialTouchView::OnSwipeUpdate)
        .Method("OnSwipeComplete", &TutorialTouchView::OnSwipeComplete)
        .Method("SetTrail", &TutorialTouchView::SetTrail);
}

void TutorialTouchView::OnEnable() {
    Init();
}

void TutorialTouchView::Init() {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    // The head's size is the base for the tail. SetTrail resizes the tail and only rotates the
    // head, so measuring again on each enable does not start from a stretched tail.
    if (trailHead && trailHead->rectTransform()) trailInitialSize = trailHead->rectTransform()->rect().size();
    CrossFadeAlpha(trailHead, 0.0f, 0.0f);
    CrossFadeAlpha(trailTail, 0.0f, 0.0f);
    CrossFadeAlpha(hand, 0.0f, 0.0f);
}

void TutorialTouchView::ShowSwipe(Vec3 startPos, Vec3 endPos, float duration, bool showHand) {
    // The old move goes first; otherwise two tweens would drive the same anchored position and the
    // old callbacks would keep changing the trail.
    if (tween) {
        tween.Kill();
        tween = {};
    }
    showingHand = showHand;
    if (!rectTransform) return;
    // Fractions become canvas units: on a 1080 x 1920 canvas (0.5, 0.25) lands at (540, 480).
    // Without a canvas rect the size is zero and both ends fall on (0, 0).
    const glm::vec2 size = canvasRect ? canvasRect->rect().size() : glm::vec2(0.0f);
    rectTransform->setAnchoredPosition(glm::vec2(startPos.x * size.x, startPos.y * size.y));
    // Taken after the jump to the start point, so that the jump does not count as motion in the
    // first update.
    prevPosition = rectTransform->localPosition();
    tween =
        engine::UITween::AnchorPos(rectTransform, glm::vec2(endPos.x * size.x, endPos.y * size.y), duration)
            .SetEase(engine::Ease::InSine)
            .OnStart({*this, [this] { OnSwipeStart(); }})
            .OnUpdate({*this, [this] { OnSwipeUpdate(); }})
            .OnComplete({*this, [this] { OnSwipeComplete(); }});
}

void TutorialTouchView::OnSwipeStart() {
    CrossFadeAlpha(trailHead, 1.0f, 0.05f);
    CrossFadeAlpha(trailTail, 1.0f, 0.05f);
    if (showingHand) CrossFadeAlpha(hand, 1.0f, 0.05f);
    // Cleared before SetTrail, so the trail fades in upright and unstretched instead of in the
    // shape the last swipe left.
    speed = 0.0f;
    angle = 0.0f;
    SetTrail();
}

void TutorialTouchView::OnSwipeUpdate() {
    const Vec3 p = transform().localPosition();
    const Vec3 motion = p - prevPosition;
    // A step shorter than about 0.00001 units has no usable direction, so the head keeps its last
    // angle.
    if (engine::math::SqrMagnitude(motion) >= 1e-10f) {
        // Angle gives an unsigned 0 to 180, so the sign comes from x: a step of (10, 0) yields 90
        // and (-10, 0) yields -90. SetTrail negates it for the z rotation.
        angle = engine::math::Angle(Vec3(0.0f, 1.0f, 0.0f), motion);
        if (p.x < prevPosition.x) angle = -angle;
    }
    // While time stands still the frame has no scaled time: the speed keeps its value rather
    // than becoming infinite or NaN and reaching the tail's size.
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) speed = std::clamp(engine::math::Magnitude(motion) / dt, 0.0f, kMaxSpeed);
    prevPosition = p;
    SetTrail();
}

void TutorialTouchView::OnSwipeComplete() {
    CrossFadeAlpha(trailHead, 0.0f, 0.1f);
    CrossFadeAlpha(trailTail, 0.0f, 0.1f);
    CrossFadeAlpha(hand, 0.0f, 0.15f);
}

void TutorialTouchView::SetTrail() {
    if (trailHead) trailHead->transform().setLocalRotation(engine::math::Euler(0.0f, 0.0f, -angle));
    if (trailTail && trailTail->rectTransform()) {
        engine::RectTransform* tail = trailTail->rectTransform();
        tail->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, trailInitialSize.x);
        // Length grows linearly with speed: 10 units in 0.02 s is 500 units per second, which
        // gives 1 + 500 * 0.005 = 3.5 times the initial height. At kMaxSpeed it is 51 times.
        tail->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                        trailInitialSize.y + trailInitialSize.y * speed * 0.005f);
    }
}

void TutorialTouchView::CrossFadeAlpha(const engine::Ref<engine::Image>& image, float alpha, float duration) {
    if (!image) return;
    // Runs before both branches: a fade still in progress would otherwise overwrite an alpha set
    // at once, or compete with the new fade.
    engine::Tweens::Kill(engine::Ref<engine::Object>(image));
    if (duration <= 0.0f) {
        image->setAlpha(alpha);
        return;
    }
    engine::UITween::Fade(engine::Ref<engine::Graphic>(image), alpha, duration).SetUnscaled();
}

}  // namespace game
