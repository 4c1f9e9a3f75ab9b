// UI tweens: each kind at its halfway frame and at its end, on the simulated clock.
#include <functional>

#include "UIFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Every case runs on the fixture's 540 x 960 screen, and its TearDown also fails a test whose
// tweens log an error line or make a callback fail.
class UITweenTest : public UITest {};

// The targets one case can animate. The loop below builds them anew for each case: rect, group,
// text and outline sit on one object, and image is on a child of it.
struct Parts {
    Ref<RectTransform> rect;
    Ref<CanvasGroup> group;
    Ref<Image> image;
    Ref<Text> text;
    Ref<Outline> outline;
};

TEST_F(UITweenTest, EachKindShowsItsValueAtSamplePoints) {
    // Tweens made before frame 0 start at clock 0; 0.1 s is frame 8, halfway frame 4.
    struct Case {
        const char* name;
        // Returns the tween without choosing an ease, so the loop can set the same linear one on
        // all the cases.
        std::function<Tween(Parts&)> start;
        // Reads the animated value as four floats, so one comparison serves every kind. A vector
        // is padded with zeros, and a single float such as an alpha is repeated in all four, which
        // is why its expected values are written glm::vec4(0.5f).
        std::function<glm::vec4(Parts&)> read;
        glm::vec4 half, end;
    };
    const auto v2 = [](glm::vec2 v) { return glm::vec4(v, 0, 0); };
    const Case cases[] = {
        {"anchored position",
         [](Parts& p) {
             return UITween::AnchorPos(p.rect, {100, -50}, 0.1f);
         },
         [v2](Parts& p) { return v2(p.rect->anchoredPosition()); },
         {50, -15, 0, 0},
         {100, -50, 0, 0}},
        {"anchored x",
         [](Parts& p) { return UITween::AnchorPosX(p.rect, 100, 0.1f); },
         [v2](Parts& p) { return v2(p.rect->anchoredPosition()); },
         {50, 20, 0, 0},
         {100, 20, 0, 0}},
        {"anchored y",
         [](Parts& p) { return UITween::AnchorPosY(p.rect, -20, 0.1f); },
         [v2](Parts& p) { return v2(p.rect->anchoredPosition()); },
         {0, 0, 0, 0},
         {0, -20, 0, 0}},
        {"group alpha", [](Parts& p) { return UITween::Fade(p.group, 0, 0.1f); },
         [](Parts& p) { return glm::vec4(p.group->alpha()); }, glm::vec4(0.5f), glm::vec4(0)},
        {"image colour",
         [](Parts& p) {
             return UITween::Color(p.image, {0, 0, 1, 1}, 0.1f);
         },
         [](Parts& p) { return p.image->color(); },
         {0.5f, 0.5f, 1, 1},
         {0, 0, 1, 1}},
        {"text alpha",
         [](Parts& p) { return UITween::Fade(p.text, 0, 0.1f); },
         [](Parts& p) { return p.text->color(); },
         {1, 1, 1, 0.5f},
         {1, 1, 1, 0}},
        {"text colour",
         [](Parts& p) {
             return UITween::Color(p.text, {0, 1, 0, 1}, 0.1f);
         },
         [](Parts& p) { return p.text->color(); },
         {0.5f, 1, 0.5f, 1},
         {0, 1, 0, 1}},
        {"outline colour",
         [](Parts& p) {
             return UITween::Color(p.outline, {1, 0, 0, 1}, 0.1f);
         },
         [](Parts& p) { return p.outline->effectColor(); },
         {0.5f, 0, 0, 1},
         {1, 0, 0, 1}},
        {"outline alpha",
         [](Parts& p) { return UITween::Fade(p.outline, 0, 0.1f); },
         [](Parts& p) { return p.outline->effectColor(); },
         {0, 0, 0, 0.5f},
         {0, 0, 0, 0}},
        {"fill amount", [](Parts& p) { return UITween::FillAmount(p.image, 0, 0.1f); },
         [](Parts& p) { return glm::vec4(p.image->fillAmount()); }, glm::vec4(0.5f), glm::vec4(0)},
        {"scale",
         [](Parts& p) { return Tweens::Scale(Ref<Transform>(p.rect), 2.0f, 0.1f); },
         [](Parts& p) { return glm::vec4(p.rect->localScale(), 0); },
         {1.5f, 1.5f, 1.5f, 0},
         {2, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset runtime and a new clock bring each case back to frame 0 at time 0. Without them
        // the second case would start later on the clock, and the frame counts below would no
        // longer meet the halfway point and the end.
        Runtime::Get().Reset();
        clock_ = SimulatedClock();
        auto canvas = MakeCanvas();
        Parts p;
        p.rect = MakeRect("Label", canvas->transform());
        // The start is off zero in y so that a tween of x alone can be seen to leave y at 20. It
        // also sets the halfway values: from 20 to -50 the middle is -15, and from 20 to -20 it is
        // 0.
        p.rect->setAnchoredPosition({0, 20});
        p.group = p.rect->gameObject().AddComponent<CanvasGroup>();
        p.image = MakeRect("Picture", *p.rect)->gameObject().AddComponent<Image>();
        p.text = p.rect->gameObject().AddComponent<Text>();
        p.text->setColor({1, 1, 1, 1});
        p.outline = p.rect->gameObject().AddComponent<Outline>();
        p.outline->setEffectColor({0, 0, 0, 1});
        // Linear makes the halfway value the plain mean of start and end. Under the default
        // out-quad ease, anchored x would already be at 75 on frame 4, not 50.
        c.start(p).SetEase(Ease::Linear);
        Frames(5);  // frames 0 to 4
        EXPECT_VEC_NEAR(c.read(p), c.half);
        Frames(4);  // to frame 8
        EXPECT_VEC_NEAR(c.read(p), c.end);
    }
}

TEST_F(UITweenTest, TweensTargetTheirComponentAndUseTheDefaultEase) {
    auto canvas = MakeCanvas();
    auto rect = MakeRect("Coin", canvas->transform());
    auto image = rect->gameObject().AddComponent<Image>();
    // None of these three tweens sets an ease, so the fill read at frame 4 shows the default one.
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 there, and a fill going from 1 to 0 has 0.25 left.
    UITween::AnchorPos(rect, {0, 400}, 0.1f);
    Tweens::Scale(Ref<Transform>(rect), 2.0f, 0.1f);
    UITween::FillAmount(image, 0.0f, 0.1f);
    Frames(5);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f) << "out-quad at half time is 3/4 of the way";
    // A rect's move and its scale share the one target: the transform.
    Tweens::Kill(Ref<Object>(rect));
    // One Kill has to end both the move and the scale for this to hold.
    EXPECT_FALSE(Tweens::IsTweening(Ref<Object>(rect)));
    // The image is on the same game object as the rect, yet its tween goes on: the target is the
    // component, not the object that holds it.
    EXPECT_TRUE(Tweens::IsTweening(Ref<Object>(image)));
    Object::Destroy(image);
    Frames(5);
    // The silence itself is checked in the fixture's TearDown, which expects no error lines and no
    // callback failures.
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "a tween on a destroyed component stops silently";
}

}  // namespace
