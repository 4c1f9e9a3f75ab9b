// Collider shapes: their surfaces where rays meet them, with scale and centre offsets, and a
// ball resting on or rolling down them.
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WedgeCollider.h"

using namespace engine;

namespace {

// One row of the table below: build puts a collider on a new object, and a ray cast from there
// along direction must meet it after distance, on a surface facing normal. Direction and normal
// have to be unit vectors, since the distance is in world units and the normals are compared by
// their dot product.
struct ShapeCase {
    const char* name;
    // A function rather than a finished object, because the rows exist before the fixture has set
    // up a world for the test.
    std::function<void(GameObject&)> build;
    glm::vec3 from, direction;
    float distance;
    glm::vec3 normal;
};

}  // namespace

// WithParamInterface adds only the parameter; PhysicsTest already brings the ::testing::Test base
// that TestWithParam would bring a second time.
class ShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, RayMeetsTheSurface) {
    const ShapeCase& c = GetParam();
    auto g = GameObject::Create(c.name);
    c.build(*g);
    RaycastHit hit;
    // No physics step runs between build and this cast, so a collider just added must already
    // answer queries with its scale and rotation applied.
    ASSERT_TRUE(Physics::Raycast(c.from, c.direction, hit)) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.name;
    // The dot product of unit vectors is the cosine of the angle between them, so this allows
    // about 2.6 degrees.
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"Sphere",
                                [](GameObject& g) { g.AddComponent<SphereCollider>()->setRadius(2); },
                                {0, 0, -10},
                                {0, 0, 1},
                                8.0f,
                                {0, 0, -1}},
                      ShapeCase{"SphereCentreScaled",
                                [](GameObject& g) {
                                    g.transform().setLocalScale({1, 3, 2});  // the largest axis: radius 3
                                    auto s = g.AddComponent<SphereCollider>();
                                    // The scaled centre lies at z = 1 x 2 and the radius is 1.5,
                                    // so the front is at z = 0.5, 10.5 from the start. Scaling the
                                    // radius by x or z instead would give 11.5 or 11.
                                    s->setCenter({0, 0, 1});  // scaled too
                                },
                                {0, 0, -10},
                                {0, 0, 1},
                                10.5f,
                                {0, 0, -1}},  // radius 0.5 x 3, centre at z = 2
                      ShapeCase{
                          "BoxRotated",
                          [](GameObject& g) {
                              // The quarter turn about y lays the box's long side along the ray:
                              // its near face is at z = -2, giving 8. Unturned, it would be met at
                              // 9.5.
                              g.transform().setRotation(math::Euler(0, 90, 0));
                              g.AddComponent<BoxCollider>()->setSize({4, 1, 1});  // 4 long along world z now
                          },
                          {0, 0, -10},
                          {0, 0, 1},
                          8.0f,
                          {0, 0, -1}},
                      ShapeCase{"Capsule",
                                [](GameObject& g) {
                                    auto c = g.AddComponent<CapsuleCollider>();
                                    c->setRadius(0.5f);
                                    // The height includes the round caps: the top is at y = 2, so
                                    // the ray travels 8. Caps added on top of it would give 7.5.
                                    c->setHeight(4);
                                },
                                {0, 10, 0},
                                {0, -1, 0},
                                8.0f,
                                {0, 1, 0}},
                      ShapeCase{"CapsuleAlongX",
                                [](GameObject& g) {
                                    auto c = g.AddComponent<CapsuleCollider>();
                                    // Direction 0 lays the capsule along x, where its height of 6
                                    // puts the tip at x = 3, 7 from the start.
                                    c->setDirection(0);
                                    c->setHeight(6);
                                },
                                {10, 0, 0},
                                {-1, 0, 0},
                                7.0f,
                                {1, 0, 0}},
                      ShapeCase{"WedgeSlope",
                                [](GameObject& g) {
                                    // The slope falls from y = 1 at z = -1 to y = -1 at z = 1, so
                                    // its normal leans equally up and towards +z. A full box would
                                    // be met at 9.
                                    g.AddComponent<WedgeCollider>()->setSize({2, 2, 2});
                                },
                                // Straight down onto the slope's middle (z = 0, height 0 on a 2 x 2 ramp).
                                {0, 10, 0},
                                {0, -1, 0},
                                10.0f,
                                glm::normalize(glm::vec3(0, 1, 1))},
                      ShapeCase{"WedgeBack",
                                [](GameObject& g) {
                                    // The same wedge met from behind, on its upright face at z =
                                    // -1.
                                    g.AddComponent<WedgeCollider>()->setSize({2, 2, 2});
                                },
                                {0, 0, -10},
                                {0, 0, 1},
                                9.0f,
                                {0, 0, -1}},
                      ShapeCase{"ConvexMeshBox",
                                [](GameObject& g) {
                                    // Doubling the unit box puts its top at y = 1, so a hit at 9
                                    // shows that the scale reaches the mesh's points.
                                    g.transform().setLocalScale({2, 2, 2});
                                    auto m = g.AddComponent<MeshCollider>();
                                    m->setConvex(true);
                                    m->setPrimitive(math::PrimitiveKind::Box);
                                },
                                {0, 10, 0},
                                {0, -1, 0},
                                9.0f,
                                {0, 1, 0}},
                      ShapeCase{"TriangleMeshPlane",
                                [](GameObject& g) {
                                    // The convex flag stays at its default here. The ray comes
                                    // down away from the centre, so the plane must reach at least
                                    // 1.3 along x and 2.1 along z.
                                    g.AddComponent<MeshCollider>()->setPrimitive(math::PrimitiveKind::Plane);
                                },
                                {1.3f, 5, 2.1f},
                                {0, -1, 0},
                                5.0f,
                                {0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BallRollsDownAWedgeRamp) {
    // Centred half a unit down and one unit thick, the floor has its top at y = 0.
    Box({0, -0.5f, 0}, {20, 1, 40}, "Floor");
    auto ramp = GameObject::Create("Ramp");
    ramp->transform().setPosition({0, 1, 0});
    ramp->AddComponent<WedgeCollider>()->setSize({4, 2, 8});  // high at z = -4, floor level at z = +4
    // At z = -3 the slope is 1.75 high, so the ball, of radius 0.5, starts just clear of it and
    // drops only slightly before rolling.
    auto ball = Ball({0, 2.3f, -3});
    Seconds(5.0f);
    EXPECT_GT(ball->transform().position().z, 6.0f) << "rolled down and off along +z";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // Nothing in the scene pushes sideways, so drift along x would point to tilted contact
    // normals.
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 0.01f);
}

TEST_F(PhysicsTest, MeshColliderValidatesItsGeometry) {
    auto g = GameObject::Create("Mesh");
    auto m = g->AddComponent<MeshCollider>();
    // Two indices do not make a whole triangle.
    EXPECT_THROW(m->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1}), std::invalid_argument);
    // Three vertices allow indices 0 to 2, so 3 points past the end.
    EXPECT_THROW(m->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}), std::invalid_argument);
    // The refused calls must leave the component usable. The order 0, 2, 1 turns the triangle's
    // face up, by the right-hand rule, towards the ray that comes down inside it.
    m->setMesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_THROW(GameObject::Create("Capsule")->AddComponent<CapsuleCollider>()->setDirection(3),
                 std::out_of_range);
}

TEST_F(PhysicsTest, TriggerOnABodyMeetsStaticColliders) {
    auto wall = Box({0, 0, 0}, {1, 4, 4}, "Wall");
    auto& wallLog = *wall->AddComponent<ContactLog>();
    auto carrier = GameObject::Create("Carrier");
    carrier->transform().setPosition({-5, 0, 0});
    auto rb = carrier->AddComponent<Rigidbody>();
    // Without gravity the carrier stays on the line y = 0 that leads through the wall.
    rb->setUseGravity(false);
    auto sensor = GameObject::Create("Sensor", &carrier->transform());
    // The collider sits on the child while the body is on its parent, so the body has to be found
    // up the hierarchy.
    auto trigger = sensor->AddComponent<SphereCollider>();
    trigger->setIsTrigger(true);
    auto& carrierLog = *carrier->AddComponent<ContactLog>();
    // Five units a second for two seconds lead from x = -5 to about 5. The sensor, of radius 0.5,
    // touches the wall from x = -1 to 1, so entry and exit both fall within the run.
    rb->setVelocity({5, 0, 0});
    Seconds(2.0f);
    EXPECT_GT(carrier->transform().position().x, 4.0f) << "a trigger pushes nothing";
    // Exactly one, although the overlap lasts for many steps: enter is reported when it begins,
    // not on each step.
    EXPECT_EQ(wallLog.triggerEnter, 1);
    EXPECT_EQ(wallLog.triggerExit, 1);
    EXPECT_EQ(carrierLog.triggerEnter, 1) << "the body's object hears of its child's trigger";
    EXPECT_EQ(trigger->attachedRigidbody(), rb);
}
