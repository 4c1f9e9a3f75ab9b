// The GL matrices of a camera put world points on the pixels the engine's camera math names.
#include "frontend/CameraMatrices.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
class CameraMatricesTest : public ::testing::Test {
  protected:
    // The runtime and the screen size are global, so both are set here and put back in TearDown.
    // The cameras read the 540 x 960 size through Screen.
    void SetUp() override {
        Runtime::Get().Reset();
        Screen::SetSize(540, 960);
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Screen::Reset();
    }

    // Where GL puts a world point: clip space, the viewport, pixels from the lower-left.
    static glm::vec2 GlPixel(const Camera& c, const glm::vec3& world) {
        // Repeats by hand what GL does after the vertex shader. The divide by w matters for a
        // perspective camera, where w varies with depth.
        const glm::vec4 clip = frontend::MatricesOf(c).viewProjection * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::ivec4 r = frontend::PixelRect(c, Screen::width(), Screen::height());
        // Maps -1..1 onto the viewport. For the rect {0.5, 0.25, 0.5, 0.5} on 540 x 960 the
        // viewport is (270, 240, 270, 480), so a point at ndc (0, 0) lands on pixel (405, 480).
        return glm::vec2(r.x, r.y) + (ndc * 0.5f + 0.5f) * glm::vec2(r.z, r.w);
    }
};
}  // namespace

TEST_F(CameraMatricesTest, PointsLandWhereTheCameraSaysTheyAre) {
    auto g = GameObject::Create("Camera");
    g->transform().setPosition({1, 4, -8});
    // Turned about all three axes and moved off the origin, so that a swapped axis or a wrong
    // rotation order shows in the pixels.
    g->transform().setRotation(glm::quat(glm::radians(glm::vec3(20, -15, 5))));
    auto cam = g->AddComponent<Camera>();
    struct Case {
        bool orthographic;
        glm::vec4 rect;
    };
    for (const Case c :
         {Case{false, {0, 0, 1, 1}}, Case{true, {0, 0, 1, 1}}, Case{false, {0.5f, 0.25f, 0.5f, 0.5f}}}) {
        cam->orthographic = c.orthographic;
        cam->rect = c.rect;
        for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 1, 3), glm::vec3(-3, 0.5f, 10)}) {
            const glm::vec3 expected = cam->WorldToScreenPoint(p);
            const glm::vec2 drawn = GlPixel(*cam, p);
            // Only x and y are compared, to a hundredth of a pixel.
            EXPECT_NEAR(drawn.x, expected.x, 1e-2) << c.orthographic << " " << p.x;
            EXPECT_NEAR(drawn.y, expected.y, 1e-2) << c.orthographic << " " << p.x;
        }
    }
}

TEST_F(CameraMatricesTest, ViewportsAreWholePixelsInsideTheScreen) {
    auto cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->rect = {-0.25f, 0.5f, 1.0f, 1.0f};
    // The rect spans x -135 to 405 and y 480 to 1440 in pixels. Cut to the screen, that leaves 405
    // x 480 from (0, 480): the width shrinks with the cut and isn't just shifted.
    EXPECT_EQ(frontend::PixelRect(*cam, 540, 960), glm::ivec4(0, 480, 405, 480));
}
