#pragma once
// TutorialTouchView: the swipe hint. A trail (head and tail pictures), led by a hand picture when
// asked, glides over the canvas from where a recorded finger went down to where it came up: the
// move follows game time, the head turns along the motion, the tail stretches with the speed, and
// the pictures fade in and out on real time.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class TutorialTouchView : public engine::Behaviour {
  public:
    using Vec3 = engine::math::Vec3;

    static void RegisterType();

    void OnEnable() override;

    void Init();
    // `startPos` and `endPos` are screen fractions from the lower-left corner (their z is
    // ignored); `duration` is in seconds of game time. A running hint is cut off without its
    // fade-out.
    void ShowSwipe(Vec3 startPos, Vec3 endPos, float duration, bool showHand);
    void OnSwipeStart();
    void OnSwipeUpdate();
    void OnSwipeComplete();
    // Turns the head by `angle` and stretches the tail by `speed`.
    void SetTrail();

    static constexpr float kMaxSpeed = 10000.0f;

    // Fields, in declaration order.
    engine::Ref<engine::RectTransform> canvasRect;
    engine::Ref<engine::Image> trailHead;
    engine::Ref<engine::Image> trailTail;
    engine::Ref<engine::Image> hand;
    glm::vec2 trailInitialSize{0.0f};
    engine::Ref<engine::RectTransform> rectTransform;
    // The running move; not a scene value, so not registered.
    engine::Tween tween;
    Vec3 prevPosition{0.0f};
    // Canvas units per second, 0..10000.
    float speed = 0.0f;
    // Degrees from the up axis to the last motion, negative when it went left.
    float angle = 0.0f;
    bool showingHand = true;

  private:
    // An alpha cross-fade on real time that replaces the picture's running one; 0 s is at once.
    static void CrossFadeAlpha(const engine::Ref<engine::Image>& image, float alpha, float duration);
};

}  // namespace game
