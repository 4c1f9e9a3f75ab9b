// Scene queries: rays, sphere casts and overlaps with layer masks and trigger handling.
#include "PhysicsFixture.h"
#include "engine/math/Rotation.h"
#include "engine/render/Ray.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Takes and returns the reference so that it can wrap a builder call in one expression.
Ref<GameObject> OnLayer(Ref<GameObject> g, int layer) {
    g->layer = layer;
    return g;
}

Ref<GameObject> TriggerBox(const glm::vec3& pos, const char* name) {
    auto g = PhysicsTest::Box(pos, {1, 1, 1}, name);
    // Looked up by the base type, which finds the BoxCollider that Box added.
    g->GetComponent<Collider>()->setIsTrigger(true);
    return g;
}

}  // namespace

// Sets three unit boxes in a row along +z. Their faces towards the origin are at z = 1.5 (Trigger,
// layer 12), 4.5 (Near, layer 8) and 9.5 (Far, layer 9), and the distances expected below follow
// from these.
class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // Must come first, as it resets the runtime and would take boxes made earlier with it.
        PhysicsTest::SetUp();
        // Created in the order Near, Far, Trigger, which differs from their order along z. The
        // sorting test and the creation-order test both depend on that difference, so keep it.
        near_ = OnLayer(Box({0, 0, 5}, {1, 1, 1}, "Near"), 8);
        far_ = OnLayer(Box({0, 0, 10}, {1, 1, 1}, "Far"), 9);
        trigger_ = OnLayer(TriggerBox({0, 0, 2}, "Trigger"), 12);
    }
    Ref<GameObject> near_, far_, trigger_;
};

TEST_F(QueryTest, RaycastReportsTheClosestHit) {
    RaycastHit hit;
    // The direction has length 3, yet the distance must come out as 4.5 in world units, not
    // divided by that length. The mask leaves out layer 12, otherwise the trigger box at 1.5 would
    // be the closest hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, Physics::kInfinity, ~(1u << 12)));
    EXPECT_EQ(hit.collider, near_->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, Ref<Transform>(near_->transform()));
    // Near has no body, so the hit carries no rigidbody and its transform is the collider's own.
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
}

TEST_F(QueryTest, LayerMaskAndLengthLimitTheRay) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 9));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // Near's face is 4.5 away, so a ray of 4.4 falls short and one of 4.6 reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, 1u << 8));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, 1u << 8));
    // No box is on layer 3, so even an unlimited ray finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::kInfinity, 1u << 3));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "a zero direction hits nothing";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(QueryTest, TriggersAreHitUnlessToldOtherwise) {
    RaycastHit hit;
    // With no argument the query follows the global setting, which starts out as hitting triggers.
    // An explicit Ignore or Collide wins over that setting whichever way it stands, as the calls
    // before and after the switch show.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Trigger");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Near");
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Trigger");
}

TEST_F(QueryTest, RaycastAllReturnsEveryHitNearestFirst) {
    // Starting at z = -1 adds 1 to each distance: 2.5, 5.5 and 10.5. Since Near was created before
    // Trigger, the expected order can only come from sorting by distance.
    auto hits = Physics::RaycastAll({0, 0, -1}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Trigger");
    EXPECT_EQ(hits[1].collider->name(), "Near");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    EXPECT_NEAR(hits[2].distance, 10.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, Physics::kInfinity, 1u << 9 | 1u << 12).size(), 2u);
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, 6.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        1u);
}

TEST_F(QueryTest, HitsOnABodyNameItAndItsTransform) {
    // The body sits on the root and the sphere on a child at (3, 2, 5). The hit names the child's
    // collider, but its rigidbody and transform are the root's, unlike a hit on a collider with no
    // body. At x = 3 the ray passes clear of the fixture's boxes.
    auto root = GameObject::Create("Root");
    root->transform().setPosition({3, 0, 5});
    auto rb = root->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto child = GameObject::Create("Part", &root->transform());
    child->transform().setLocalPosition({0, 2, 0});
    child->AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 2, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, Ref<Transform>(root->transform()));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
}

TEST_F(QueryTest, QueriesSeeTheSceneAsItIsNow) {
    // A new collider is hit at once, a moved one where it is now, a destroyed one no more.
    auto box = Box({0, 5, 0}, {1, 1, 1}, "New");
    RaycastHit hit;
    // No step or frame runs anywhere in this test, so each query has to pick up the change made
    // just before it. The ray goes up from the origin and meets the lower face: 5 - 0.5 = 4.5,
    // then 3 - 0.5 = 2.5, then 3 - 1.5 = 1.5 once the box is 3 high.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    box->transform().setPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    box->GetComponent<BoxCollider>()->setSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    box->GetComponent<Collider>()->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    box->GetComponent<Collider>()->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
    Object::Destroy(box);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));
}

// Colliders two levels deep (a course root, a piece, its boxes) and a kinematic body whose box is on
// a child: after each change up the chain, a ray from above finds every box where its transform now
// is, both at once (a query) and after a step; a box switched off or deactivated is found no more.
TEST_F(PhysicsTest, QueriesFollowChangesUpTheParentChain) {
    // One change to the hierarchy, given the transforms of all six objects so that it can touch
    // whichever level it needs.
    struct Case {
        const char* name;
        std::function<void(Transform& course, Transform& piece, Transform& box, Transform& other,
                           Transform& cart, Transform& part)>
            change;
        std::string hidden;  // names of the boxes no longer in the world
    };
    using T = Transform;
    const std::vector<Case> cases = {
        {"move the root",
         [](T& c, T&, T&, T&, T&, T&) {
             c.setPosition({0, 2, 5});
         },
         ""},
        {"turn the piece", [](T&, T& p, T&, T&, T&, T&) { p.setLocalRotation(math::Euler(0, 90, 0)); }, ""},
        {"scale the root",
         [](T& c, T&, T&, T&, T&, T&) {
             // The offsets double along with the boxes: Box goes from x = 10 to x = 20 and its top
             // from 0.5 to 1, which the lossyScale term in the check accounts for.
             c.setLocalScale({2, 2, 2});
         },
         ""},
        {"move the box to the root, then the piece",
         [](T& c, T& p, T& b, T&, T&, T&) {
             // Once the box hangs from the course, moving the piece must carry only Other with it;
             // a collider still following its old parent would be found in the wrong place.
             b.SetParent(&c, true);
             p.setPosition({30, 0, 0});
         },
         ""},
        {"switch the other box off",
         [](T&, T&, T&, T& o, T&, T&) { o.gameObject().GetComponent<Collider>()->setEnabled(false); },
         "Other"},
        {"switch the other box off and on again",
         [](T&, T&, T&, T& o, T&, T&) {
             o.gameObject().GetComponent<Collider>()->setEnabled(false);
             // The query makes the world take in the switched-off state before the box comes back.
             // It hits Box, which still stands at (10, 0, 0).
             EXPECT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0})) << "a query between the two";
             o.gameObject().GetComponent<Collider>()->setEnabled(true);
             // Moved after being switched on again, so the collider must return at the new place
             // and not where it was removed.
             o.setLocalPosition({0, 0, 4});
         },
         ""},
        {"deactivate the piece", [](T&, T& p, T&, T&, T&, T&) { p.gameObject().SetActive(false); },
         "Box Other"},
        {"move the body's box",
         [](T&, T&, T&, T&, T&, T& part) {
             // Moves the collider against its own body, which stays where it is.
             part.setLocalPosition({0, 0, 2});
         },
         ""},
        {"move the body",
         [](T&, T&, T&, T&, T& cart, T&) {
             cart.setLocalPosition({-12, 1, 0});
         },
         ""},
    };
    // Positions are local to the parent, so the world place of each box depends on the whole chain
    // above it.
    auto box = [](const char* name, Transform* parent, const glm::vec3& local) {
        auto g = GameObject::Create(name, parent);
        g->transform().setLocalPosition(local);
        g->AddComponent<BoxCollider>()->setSize({1, 1, 1});
        return g;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Called again for each case to empty the world, so that boxes of the previous case cannot
        // be hit.
        SetUp();
        auto course = GameObject::Create("Course");
        auto piece = GameObject::Create("Piece", &course->transform());
        piece->transform().setLocalPosition({10, 0, 0});
        auto b = box("Box", &piece->transform(), {0, 0, 0});
        auto o = box("Other", &piece->transform(), {0, 0, 3});
        auto cart = GameObject::Create("Cart", &course->transform());
        cart->transform().setLocalPosition({-10, 0, 0});
        cart->AddComponent<Rigidbody>()->setIsKinematic(true);
        auto part = box("Part", &cart->transform(), {0, 0, 0});
        std::vector<Ref<GameObject>> boxes = {b, o, part};

        // Casts down from 10 above where each transform says its box is. Only a hit on that very
        // collider counts as found, so a neighbour in the way is a miss.
        auto expectFound = [&](const char* when) {
            for (const auto& g : boxes) {
                SCOPED_TRACE(std::string(when) + ": " + g->name);
                Transform& t = g->transform();
                glm::vec3 p = t.position();
                RaycastHit hit;
                bool found = Physics::Raycast(p + glm::vec3(0, 10, 0), {0, -1, 0}, hit) &&
                             hit.collider == g->GetComponent<Collider>();
                // Before the change every box must be found, including those about to be hidden.
                // The name is searched for inside the hidden string, so no box name may be part of
                // another's.
                if (k.hidden.find(g->name) != std::string::npos && std::string(when) != "before") {
                    EXPECT_FALSE(found);
                    continue;
                }
                // A fatal assertion leaves only this lambda; the remaining checks of the case
                // still run.
                ASSERT_TRUE(found);
                // The top of a box is half its scaled height above its centre, as the size is 1.
                EXPECT_NEAR(hit.point.y, p.y + 0.5f * t.lossyScale().y, 1e-3f);
            }
        };
        // This step settles the colliders in the world first, so the change acts on existing ones
        // and not on ones just being added.
        Steps(1);
        expectFound("before");
        k.change(course->transform(), piece->transform(), b->transform(), o->transform(), cart->transform(),
                 part->transform());
        // Asked before any step, so the query itself has to bring the moved colliders up to date.
        expectFound("at once");
        Steps(1);
        expectFound("after a step");
    }
}

TEST_F(QueryTest, FarHitsKeepTheirPrecision) {
    Box({0, 0, 800}, {1, 1, 1}, "Distant");
    RaycastHit hit;
    // The face is at 799.5, so the distance is 9.5. Floats near 800 are about 0.00006 apart, which
    // leaves the 0.001 tolerance within reach.
    ASSERT_TRUE(Physics::Raycast({0, 0, 790}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersInCreationOrder) {
    // The sphere spans z = 2.4 to 4.6 and so reaches Trigger's far face at 2.5 and Near's front
    // face at 4.5, both 1.0 from its centre. Near comes first because it was created first.
    auto found = Physics::OverlapSphere({0, 0, 3.5f}, 1.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], near_->GetComponent<Collider>());
    EXPECT_EQ(found[1], trigger_->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, ~(1u << 8)).size(), 1u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.1f, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 3.5f}, 0.9f).empty()) << "0.1 short of both";
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 10}, 0.1f)) << "inside a box";
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, 0.1f, 1u << 8));
    // The sphere covers 6.5 to 8.5, inside the gap between Near's back at 5.5 and Far's front at
    // 9.5.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 7.5f}, 1.0f));
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Near");
    // The distance is how far the centre travels, 4.5 - 0.5 = 4.0, while the point lies on the
    // box's face at 4.5.
    EXPECT_NEAR(hit.distance, 4.0f, 2e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A sphere passing beside the box by more than its radius misses it.
    EXPECT_FALSE(Physics::SphereCast({1.1f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20.0f, 1u << 8));
    // The sphere's edge reaches in to x = 0.4, inside the half width of 0.5; from 1.1 it only came
    // to 0.6.
    EXPECT_TRUE(Physics::SphereCast({0.9f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20.0f, 1u << 8));
    // What it overlaps at its start is not reported.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.5f, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8 | 1u << 9));
    EXPECT_EQ(hit.collider->name(), "Far");
}

TEST_F(QueryTest, RaysOfTheRenderModuleCanBeCast) {
    // Built with a direction of length 2, yet the distances and the length limit below are still
    // in world units.
    Ray ray({0, 0, 0}, {0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1u << 9));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(ray, 3.0f, 1u << 8));
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 3u);
}
