// Camera projections: rays through screen points, world to screen and back, Camera::main.
#include <gtest/gtest.h>
#include "tests/support/VectorExpect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "tests/support/CallbackFailures.h"

using namespace engine;
using glm::vec3;

namespace {

// The clamp is needed because rounding can lift the dot product of nearly parallel vectors just
// past 1, where acos gives NaN. The inputs may have any length but zero. The result has no sign,
// so the tests below pair it with a dot product to tell up from down and left from right.
float AngleDeg(const vec3& a, const vec3& b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)) *
           math::kRad2Deg;
}

}  // namespace

// The runtime and the screen are global, so both are reset before and after each test; otherwise
// cameras or a screen size would carry over into the next one.
class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Screen::Reset();
        // The pixel positions in the tests rest on this size: the centre is (270, 480) and the
        // aspect 0.5625.
        Screen::SetSize(540, 960);
        auto g = GameObject::Create("Main Camera");
        g->tag = "MainCamera";
        g->transform().setPosition({1, 2, 3});
        // Off the origin and turned about two axes, so that a swapped axis or a forgotten
        // translation changes the results.
        g->transform().setRotation(math::Euler(20, 45, 0));
        cam_ = g->AddComponent<Camera>();
        // The angle is vertical, so the top and bottom edges lie 30 degrees from the forward axis.
        cam_->fieldOfView = 60;
    }
    void TearDown() override {
        ExpectCallbackFailures();
        Runtime::Get().Reset();
        Screen::Reset();
    }
    vec3 Forward() const { return cam_->transform().forward(); }
    Ref<Camera> cam_;
};

TEST_F(CameraTest, RayThroughTheCentreRunsAlongTheForwardAxis) {
    Ray r = cam_->ScreenPointToRay({270, 480, 0});
    ExpectNear(r.direction, Forward());
    // The ray starts on the near plane, not at the camera's own position.
    ExpectNear(r.origin, vec3(1, 2, 3) + Forward() * cam_->nearClipPlane);
    ExpectNear(r.GetPoint(10), r.origin + 10.0f * r.direction);
    ExpectNear(cam_->ViewportPointToRay({0.5f, 0.5f, 0}).direction, Forward());
}

TEST_F(CameraTest, RaysThroughEdgesAndCornersMatchTheFieldOfView) {
    float aspect = 540.0f / 960.0f;
    EXPECT_FLOAT_EQ(cam_->aspect(), aspect);
    vec3 f = Forward(), up = cam_->transform().up(), right = cam_->transform().right();
    // Top and bottom middle: half the vertical field of view, up and down.
    vec3 top = cam_->ScreenPointToRay({270, 960, 0}).direction;
    EXPECT_NEAR(AngleDeg(top, f), 30.0f, 1e-3f);
    // The angle alone would also pass for a picture upside down; the sign of this product settles
    // the side.
    EXPECT_GT(glm::dot(top, up), 0.0f);
    vec3 bottom = cam_->ScreenPointToRay({270, 0, 0}).direction;
    EXPECT_NEAR(AngleDeg(bottom, f), 30.0f, 1e-3f);
    EXPECT_LT(glm::dot(bottom, up), 0.0f);
    // Left edge: atan(tan(30) * aspect) horizontally.
    vec3 left = cam_->ScreenPointToRay({0, 480, 0}).direction;
    // The aspect scales the tangent, not the angle: atan(0.577 x 0.5625) is about 18 degrees,
    // where 30 x 0.5625 would give 16.9.
    float halfH = std::atan(std::tan(30.0f * math::kDeg2Rad) * aspect) * math::kRad2Deg;
    EXPECT_NEAR(AngleDeg(left, f), halfH, 1e-3f);
    EXPECT_LT(glm::dot(left, right), 0.0f);
    // The bottom-left corner (screen origin): camera-space direction (-t * aspect, -t, 1).
    float t = std::tan(30.0f * math::kDeg2Rad);
    vec3 corner = cam_->ScreenPointToRay({0, 0, 0}).direction;
    // The direction is built in camera space, with z forward, then rotated into the world. It is
    // normalized because its length is about 1.2, while ray directions have length 1.
    vec3 expected = glm::normalize(cam_->transform().rotation() * vec3(-t * aspect, -t, 1));
    ExpectNear(corner, expected);
    ExpectNear(cam_->ViewportPointToRay({0, 0, 0}).direction, expected);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrip) {
    // Ten units ahead of the camera itself, so a z of 10 shows that depth counts from the camera
    // and not from the near plane.
    vec3 ahead = vec3(1, 2, 3) + 10.0f * Forward();
    ExpectNear(cam_->WorldToScreenPoint(ahead), vec3(270, 480, 10), 1e-3f);
    vec3 p(4, -1, 12);
    vec3 s = cam_->WorldToScreenPoint(p);
    // The point lies off the axis, so its straight distance, about 9.95, would fail here.
    EXPECT_NEAR(s.z, glm::dot(p - vec3(1, 2, 3), Forward()), 1e-4f) << "z is the depth along forward";
    // The way back needs the depth in z, since x and y alone only fix a ray.
    ExpectNear(cam_->ScreenToWorldPoint(s), p, 1e-3f);
    vec3 v = cam_->WorldToViewportPoint(p);
    ExpectNear(cam_->ViewportToScreenPoint(v), s, 1e-3f);
    ExpectNear(cam_->ViewportToWorldPoint(v), p, 1e-3f);
    // A point on the screen's corner lies on the corner ray.
    vec3 onCorner = cam_->ScreenToWorldPoint({0, 0, 5});
    Ray r = cam_->ScreenPointToRay({0, 0, 0});
    // The point is measured from the camera's position although the ray starts on the near plane;
    // in perspective the ray's line passes through that position, so the directions agree.
    EXPECT_NEAR(AngleDeg(onCorner - vec3(1, 2, 3), r.direction), 0.0f, 0.01f);
    // A point exactly on the camera's plane stays finite.
    vec3 beside = cam_->WorldToScreenPoint(vec3(1, 2, 3) + cam_->transform().right());
    // The depth is zero here, and an unguarded perspective division would give infinity.
    EXPECT_TRUE(std::isfinite(beside.x));
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    // Twice the pixels in the same proportion, so the aspect must not move.
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(cam_->aspect(), 0.5625f);
    // Half the width at full height halves the aspect to 0.28125, and leaves 540 of the 1080
    // pixels.
    cam_->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam_->aspect(), 0.28125f);
    EXPECT_FLOAT_EQ(cam_->pixelWidth(), 540.0f);
    cam_->setAspect(2.0f);
    EXPECT_FLOAT_EQ(cam_->aspect(), 2.0f);
    // Back to the value derived from the screen and the rect, not to the one from before the rect
    // was changed.
    cam_->ResetAspect();
    EXPECT_FLOAT_EQ(cam_->aspect(), 0.28125f);
    // The right half of the screen is outside this camera's rect: viewport x above 1.
    EXPECT_NEAR(cam_->ScreenToViewportPoint({810, 960, 0}).x, 1.5f, 1e-5f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    cam_->orthographic = true;
    // The size is half the height of the view, so the view reaches 4 units up and down and 4 x
    // 0.5625 = 2.25 to each side.
    cam_->orthographicSize = 4;
    Ray centre = cam_->ScreenPointToRay({270, 480, 0});
    Ray corner = cam_->ScreenPointToRay({0, 0, 0});
    ExpectNear(corner.direction, Forward());
    // Undoing the rotation expresses the gap between the two origins along the camera's own axes.
    // Its zero z shows that both rays start on the same near plane.
    vec3 offset = glm::inverse(cam_->transform().rotation()) * (corner.origin - centre.origin);
    ExpectNear(offset, vec3(-4 * cam_->aspect(), -4, 0));
    ExpectNear(cam_->WorldToViewportPoint(corner.origin), vec3(0, 0, cam_->nearClipPlane));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), cam_);
    auto other = GameObject::Create("Second");
    other->tag = "MainCamera";
    auto second = other->AddComponent<Camera>();
    // Counts among all cameras but can never be main, even when no tagged camera is left.
    auto untagged = GameObject::Create("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam_);
    EXPECT_EQ(Camera::allCameras().size(), 3u);
    cam_->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    cam_->setEnabled(true);
    EXPECT_EQ(Camera::main(), cam_) << "creation order, not the order of enabling";
    // An inactive object takes its camera out just as a disabled component does.
    cam_->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // No frame runs before the next check, so the destroyed camera must drop out at once.
    Object::Destroy(second);
    EXPECT_FALSE(Camera::main());
    // Only the untagged camera remains: the list leaves out the one on the inactive object.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    cam_->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), cam_);
}

TEST_F(CameraTest, CameraIsRegisteredWithItsFields) {
    // SetUp registers no components, so the lookup below depends on this call.
    render::RegisterComponents();
    const TypeInfo* info = Registry::Find("Camera");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->factory);
    for (const char* f : {"fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize",
                          "depth", "cullingMask", "rect", "targetTexture"})
        EXPECT_NE(info->FindField(f), nullptr) << f;
    // Reflection handles the texture by its name, as it does an asset, so the field can be written
    // as text.
    EXPECT_EQ(info->FindField("targetTexture")->type.kind, FieldKind::AssetName);
}
