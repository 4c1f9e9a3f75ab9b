// RectTransform: anchored and world positions at two screen sizes, the plain Transform interface
// on a UI object, and layout that follows its parent and the screen.
#include <glm/gtc/quaternion.hpp>

#include "UIFixture.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using ui_test::UITest;

namespace {

class RectTransformTest : public UITest {};

struct ScreenCase {
    int width, height;
    glm::vec2 pivotWorld;     // the top-right panel's pivot on the screen
    glm::vec2 stretchedSize;  // the stretched child's rect size in canvas units
};

TEST_F(RectTransformTest, AnchoredAndWorldPositionsConvertBothWaysAtTwoScreenSizes) {
    // A panel hung from the canvas's top-right corner, 40 left and 60 down, with a child that
    // stretches over it less a 20-unit margin.
    auto canvas = MakeCanvas();
    auto panel = MakeRect("Panel", canvas->transform(), {-40, -60}, {200, 100});
    panel->setAnchorMin({1, 1});
    panel->setAnchorMax({1, 1});
    panel->setPivot({1, 1});
    panel->setAnchoredPosition({-40, -60});
    auto fill = MakeRect("Fill", *panel);
    fill->setAnchorMin({0, 0});
    fill->setAnchorMax({1, 1});
    fill->setSizeDelta({-20, -20});
    fill->setAnchoredPosition({0, 0});

    for (const ScreenCase& c : {ScreenCase{540, 960, {520, 930}, {180, 80}},  // scale 0.5
                                ScreenCase{1080, 1600, {1040, 1540}, {180, 80}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Canvas::ForceUpdateCanvases();
        const float s = static_cast<float>(c.width) / 1080.0f;
        // Anchored -> world.
        EXPECT_VEC_NEAR(glm::vec2(panel->position()), c.pivotWorld);
        EXPECT_VEC_NEAR(glm::vec2(panel->AnchoredToWorld({-40, -60})), c.pivotWorld);
        auto corners = panel->GetWorldCorners();
        EXPECT_VEC_NEAR(glm::vec2(corners[0]), c.pivotWorld - glm::vec2(200, 100) * s);
        EXPECT_VEC_NEAR(glm::vec2(corners[2]), c.pivotWorld);
        EXPECT_VEC_NEAR(fill->rect().size(), c.stretchedSize);
        // World -> anchored: a point 10 screen pixels left of the pivot.
        EXPECT_VEC_NEAR(panel->WorldToAnchored(glm::vec3(c.pivotWorld - glm::vec2(10, 0), 0)),
                        glm::vec2(-40 - 10 / s, -60));
        panel->setPosition(glm::vec3(c.pivotWorld - glm::vec2(0, 20), 0));
        EXPECT_VEC_NEAR(panel->anchoredPosition(), glm::vec2(-40, -60 - 20 / s));
        panel->setAnchoredPosition({-40, -60});
    }
}

TEST_F(RectTransformTest, AUIObjectsTransformWorksThroughThePlainTransformInterface) {
    auto canvas = MakeCanvas();  // 1080 x 1920 units on 540 x 960 pixels
    auto box = MakeRect("Box", canvas->transform(), {100, 0});
    Transform& t = box->gameObject().transform();
    EXPECT_EQ(box->gameObject().GetComponent<Transform>().get(), box.get());
    EXPECT_VEC_NEAR(t.position(), glm::vec3(320, 480, 0));  // the screen centre plus 100 units

    t.setPosition({270, 480, 0});
    EXPECT_VEC_NEAR(box->anchoredPosition(), glm::vec2(0, 0));
    t.Translate({0, 50, 0});  // 50 screen pixels up: 100 canvas units
    EXPECT_VEC_NEAR(box->anchoredPosition(), glm::vec2(0, 100));
    t.setLocalScale(glm::vec3(2.0f));  // one canvas unit is now one pixel on it
    EXPECT_VEC_NEAR(box->GetWorldCorners()[2], glm::vec3(320, 580, 0));
    t.setLocalEulerAngles({0, 0, 90});
    EXPECT_VEC_NEAR(t.TransformPoint({50, 0, 0}), glm::vec3(270, 580, 0));

    // Tweens written for transforms move it too.
    Tweens::MoveLocal(Ref<Transform>(t), {0, 0, 0}, 0.1f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_VEC_NEAR(box->anchoredPosition(), glm::vec2(0, 0));

    // Reparenting: without keeping the world placement the anchored position stays; with it, the
    // world position stays.
    auto other = MakeRect("Other", canvas->transform(), {0, 0}, {400, 400});
    other->setPivot({0, 0});
    box->setAnchoredPosition({30, 40});
    t.SetParent(other.get(), false);
    EXPECT_VEC_NEAR(box->anchoredPosition(), glm::vec2(30, 40));
    const glm::vec3 world = t.position();
    t.SetParent(&canvas->transform(), true);
    EXPECT_VEC_NEAR(t.position(), world);
}

TEST_F(RectTransformTest, LayoutFollowsParentAndScreenChanges) {
    auto canvas = MakeCanvas();
    // A bar across the top of the screen, its label pinned to the bar's right end.
    auto bar = MakeRect("Bar", canvas->transform());
    bar->setAnchorMin({0, 1});
    bar->setAnchorMax({1, 1});
    bar->setPivot({0.5f, 1});
    bar->setSizeDelta({0, 120});
    bar->setAnchoredPosition({0, 0});
    auto label = MakeRect("Label", *bar, {-10, 0}, {100, 50});
    label->setAnchorMin({1, 0.5f});
    label->setAnchorMax({1, 0.5f});
    label->setPivot({1, 0.5f});
    label->setAnchoredPosition({-10, 0});
    EXPECT_VEC_NEAR(glm::vec2(label->position()), glm::vec2(535, 930));

    // The bar narrows by 200 units (100 at each end): the label follows its right end.
    bar->setSizeDelta({-200, 120});
    EXPECT_VEC_NEAR(glm::vec2(label->position()), glm::vec2(485, 930));
    EXPECT_VEC_NEAR(label->anchoredPosition(), glm::vec2(-10, 0));
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200);
    EXPECT_EQ(bar->rect().height, 200.0f);
    EXPECT_VEC_NEAR(glm::vec2(label->position()), glm::vec2(485, 910));

    // A taller screen of another width, laid out at the next frame's UI events: the canvas is
    // 1080 x 2400 units now, and everything keeps to its anchors.
    Screen::SetSize(720, 1600);
    Frame();
    const float s = 720.0f / 1080.0f;
    EXPECT_VEC_NEAR(glm::vec2(label->position()), glm::vec2(720 - 110 * s, 1600 - 100 * s));
    EXPECT_VEC_NEAR(bar->rect().size(), glm::vec2(1080 - 200, 200));
    EXPECT_VEC_NEAR(canvas->rectTransform()->rect().size(), glm::vec2(1080, 2400));
}

}  // namespace
