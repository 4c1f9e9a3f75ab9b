/*
 * Checks world and local placement, parenting, sibling order and the caching of world values. The
 * earlier tests compare with numbers worked out by hand; the last one recomputes world values from
 * the local ones up the parent chain and compares the transform's own reads with them. That test
 * also checks that placement versions and the watched-change count move just for the transforms
 * that a change can reach. It must read the values before each change, since otherwise no cached
 * value could be stale.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/VectorExpect.h"

#include "CoreFixture.h"
#include "engine/math/Rotation.h"

using namespace engine;
using glm::vec3;

TEST_F(CoreTest, WorldPlacementComposesThroughTheHierarchy) {
    auto parent = GameObject::Create("parent");
    Transform& p = parent->transform();
    p.setPosition({10, 0, 0});
    p.setRotation(math::Euler(0, 90, 0));
    p.setLocalScale({2, 2, 2});
    auto child = GameObject::Create("child", &p);
    Transform& c = child->transform();
    c.setLocalPosition({0, 0, 1});
    // Local +Z of the parent is world +X, scaled by 2.
    ExpectNear(c.position(), {12, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(p.InverseTransformPoint(c.position()), {0, 0, 1});
    // Directions are turned but not scaled, so the parent's scale of 2 leaves them at unit length.
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(c.lossyScale(), {2, 2, 2});
    // The offset from the parent is (0, 4, 0) in world space. The turn about Y leaves it alone and
    // the scale of 2 halves it, giving (0, 2, 0).
    c.setPosition({10, 4, 0});
    ExpectNear(c.localPosition(), {0, 2, 0});
}

TEST_F(CoreTest, SetParentKeepsWorldPlacementUnlessAskedNotTo) {
    auto a = GameObject::Create("a");
    a->transform().setPosition({0, 5, 0});
    a->transform().setRotation(math::Euler(0, 45, 0));
    auto b = GameObject::Create("b");
    b->transform().setPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 1});
    auto d = GameObject::Create("d");
    d->transform().setLocalPosition({1, 0, 0});
    d->transform().SetParent(&a->transform(), false);
    ExpectNear(d->transform().localPosition(), {1, 0, 0});
    EXPECT_EQ(a->transform().childCount(), 2);
    // b is already a child of a, so this would close a loop; it is refused with an exception.
    EXPECT_THROW(a->transform().SetParent(&b->transform()), std::invalid_argument);
    // World placement is kept by default: without the second argument b stays at (1, 1, 1) after
    // leaving its parent.
    b->transform().SetParent(nullptr);
    ExpectNear(b->transform().position(), {1, 1, 1});
    EXPECT_EQ(a->transform().childCount(), 1);
}

TEST_F(CoreTest, SiblingOrderAndChildLookup) {
    auto root = GameObject::Create("root");
    Transform& r = root->transform();
    for (const char* n : {"x", "y", "z"}) GameObject::Create(n, &r);
    EXPECT_EQ(r.GetChild(2).gameObject().name, "z");
    // z goes from index 2 to 0, which pushes x to 1 and y to 2.
    r.GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0).gameObject().name, "z");
    EXPECT_EQ(r.Find("y")->GetSiblingIndex(), 2);
    GameObject::Create("deep", r.Find("x"));
    EXPECT_NE(r.Find("x/deep"), nullptr);
    // A path that leads nowhere gives null, while a child index out of range throws.
    EXPECT_EQ(r.Find("x/none"), nullptr);
    EXPECT_THROW(r.GetChild(5), std::out_of_range);
}

TEST_F(CoreTest, LookAtRotateAroundAndTranslate) {
    auto g = GameObject::Create("cam");
    Transform& t = g->transform();
    t.setPosition({0, 0, -10});
    // Takes a point, not a direction: from (0, 0, -10) towards (10, 0, -10) is +X.
    t.LookAt(vec3(10, 0, -10));
    ExpectNear(t.forward(), {1, 0, 0});
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.position(), {2, 0, -10});
    // The offset from the pivot is (2, 0, 0). A quarter turn about Y makes it (0, 0, -2), hence z
    // = -12, and the forward direction turns along with it from +X to -Z.
    t.RotateAround(vec3(0, 0, -10), vec3(0, 1, 0), 90);
    ExpectNear(t.position(), {0, 0, -12});
    ExpectNear(t.forward(), {0, 0, -1});
    t.setLocalEulerAngles({30, 0, 0});
    ExpectNear(t.localEulerAngles(), {30, 0, 0});
    // A turn in world space is applied after the existing rotation, so it stands on the left of
    // the product below.
    t.Rotate({0, 90, 0}, Space::World);
    ExpectNear(t.forward(), math::Euler(0, 90, 0) * (math::Euler(30, 0, 0) * vec3(0, 0, 1)));
    t.setUp({1, 0, 0});
    ExpectNear(t.up(), {1, 0, 0});
}

TEST_F(CoreTest, SiblingIndexSetAndReadAgreeWhileADestroyedSiblingWaits) {
    for (bool roots : {false, true}) {
        SCOPED_TRACE(roots ? "scene roots" : "children");
        Runtime::Get().Reset();
        auto parent = GameObject::Create("parent");
        Transform* under = roots ? nullptr : &parent->transform();
        std::vector<Ref<GameObject>> kids;
        for (const char* n : {"w", "x", "y", "z"}) kids.push_back(GameObject::Create(n, under));
        Object::Destroy(kids[1]);  // freed at the end of the frame; absent now
        // The destroyed x does not count. Under the parent that leaves w, y and z; among the scene
        // roots the parent itself is a fourth.
        const int live = roots ? 4 : 3;
        Transform& z = kids[3]->transform();
        for (int index = 0; index <= live; ++index) {
            z.SetSiblingIndex(index);
            // The loop goes one past the last valid index to check the clamp: with 3 live
            // siblings, setting 3 reads back as 2.
            int expected = std::min(index, live - 1);
            EXPECT_EQ(z.GetSiblingIndex(), expected) << "set to " << index;
            if (!roots) {
                EXPECT_EQ(&parent->transform().GetChild(expected), &z);
            }
        }
    }
}

namespace {

// World values the slow way, from local values up the parent chain: what every cached read must equal.
glm::mat4 WalkMatrix(const Transform& t) {
    // Scale acts on a point first, then rotation, then translation; another order would give a
    // different matrix.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? WalkMatrix(*t.parent()) * local : local;
}
glm::quat WalkRotation(const Transform& t) {
    // Normalized at each level so that rounding does not build up along the chain.
    return t.parent() ? glm::normalize(WalkRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
// Multiplies the scales component by component and leaves rotation out, so below a rotated,
// unevenly scaled parent it can differ from the scale in the matrix. lossyScale is held to this
// product.
vec3 WalkScale(const Transform& t) {
    return t.parent() ? WalkScale(*t.parent()) * t.localScale() : t.localScale();
}

void ExpectMatchesWalk(const Transform& t) {
    SCOPED_TRACE(t.gameObject().name);
    glm::mat4 m = WalkMatrix(t);
    ExpectNear(t.position(), vec3(m[3]));
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(t.rotation(), WalkRotation(t))), 1.0f, 1e-5f);
    ExpectNear(t.lossyScale(), WalkScale(t));
    ExpectNear(t.TransformPoint({1, 2, 3}), vec3(m * glm::vec4(1, 2, 3, 1)));
    ExpectNear(t.InverseTransformPoint({1, 2, 3}), vec3(glm::inverse(m) * glm::vec4(1, 2, 3, 1)), 1e-3f);
    ExpectNear(t.forward(), WalkRotation(t) * vec3(0, 0, 1));
}

}  // namespace

// Each change is made after every world value has been read (so the caches are warm); afterwards
// every read equals the walk up the parents, and exactly the transforms whose placement may have
// moved report a new placement version; the watched-change count moves when the watched leaf does.
TEST_F(CoreTest, CachedWorldPlacementFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* name;
        std::function<void(Transform& a, Transform& b, Transform& c, Transform& d)> change;
        // Looked up by letter below, so "bc" means that b and c must report a new version and a
        // and d must not. An empty string means that none may.
        std::string moved;  // which of a, b, c, d
    };
    const std::vector<Case> cases = {
        {"move the root",
         [](auto& a, auto&, auto&, auto&) {
             a.setPosition({3, -1, 2});
         },
         "abc"},
        {"rotate the root",
         [](auto& a, auto&, auto&, auto&) {
             a.setLocalEulerAngles({10, 70, 0});
         },
         "abc"},
        {"scale the root",
         [](auto& a, auto&, auto&, auto&) {
             a.setLocalScale({2, 1, 0.5f});
         },
         "abc"},
        {"rotate the middle in place",
         [](auto&, auto& b, auto&, auto&) {
             b.Rotate({0, 0, 30});
         },
         "bc"},
        {"translate the middle",
         [](auto&, auto& b, auto&, auto&) {
             b.Translate({1, 0, 0}, Space::World);
         },
         "bc"},
        {"move the middle, then rotate the root before anything is read",
         [](auto& a, auto& b, auto&, auto&) {
             // b and c are already out of date when the root turns, and nothing has been read in
             // between. The later reads must still show both changes.
             b.setLocalPosition({0, 2, 1});
             a.setLocalEulerAngles({0, 20, 10});
         },
         "abc"},
        {"world rotation of the leaf",
         [](auto&, auto&, auto& c, auto&) { c.setRotation(math::Euler(0, 0, 45)); }, "c"},
        {"world position of the leaf",
         [](auto&, auto&, auto& c, auto&) {
             c.setPosition({0, 9, 0});
         },
         "c"},
        {"reparent the middle keeping world placement",
         [](auto&, auto& b, auto&, auto& d) { b.SetParent(&d, true); }, "bc"},
        {"reparent the middle keeping local placement",
         [](auto&, auto& b, auto&, auto& d) { b.SetParent(&d, false); }, "bc"},
        {"detach the leaf to the scene root",
         [](auto&, auto&, auto& c, auto&) { c.SetParent(nullptr, false); }, "c"},
        {"hang the other root under the leaf", [](auto&, auto&, auto& c, auto& d) { d.SetParent(&c, false); },
         "d"},
        {"reorder siblings",
         [](auto& a, auto& b, auto&, auto& d) {
             // A new child and new sibling positions move nobody, so none of the four versions may
             // change.
             GameObject::Create("b2", &a);
             b.SetAsLastSibling();
             d.SetSiblingIndex(0);
         },
         ""},
        {"no change", [](auto&, auto&, auto&, auto&) {}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Runtime::Get().Reset();
        auto a = GameObject::Create("a");
        a->transform().setLocalPosition({1, 2, 3});
        a->transform().setLocalRotation(math::Euler(0, 90, 0));
        a->transform().setLocalScale({2, 2, 2});
        auto b = GameObject::Create("b", &a->transform());
        b->transform().setLocalPosition({0, 1, 1});
        b->transform().setLocalRotation(math::Euler(30, 0, 0));
        auto c = GameObject::Create("c", &b->transform());
        c->transform().setLocalPosition({0, 0, 2});
        c->transform().setLocalScale({1, 3, 1});
        auto d = GameObject::Create("d");
        d->transform().setLocalPosition({-4, 0, 0});
        d->transform().setLocalRotation(math::Euler(0, 0, 90));
        // The order must match the letters, since index i is turned into 'a' + i below.
        std::vector<Transform*> all = {&a->transform(), &b->transform(), &c->transform(), &d->transform()};

        std::vector<uint32_t> before;
        for (Transform* t : all) {
            // Fills the caches as well as checking them; the version is noted only after these
            // reads.
            ExpectMatchesWalk(*t);
            before.push_back(t->placementVersion());
        }
        vec3 cWorld = all[2]->position();
        all[2]->AddWatcher();
        // The count is shared by all transforms, so only its change from this value means
        // anything. With c as the leaf being watched, "abc", "bc" and "c" must move it, and "d" or
        // nothing must not.
        uint64_t watched = Transform::watchedChanges();
        k.change(*all[0], *all[1], *all[2], *all[3]);
        EXPECT_EQ(Transform::watchedChanges() != watched, k.moved.find('c') != std::string::npos);
        all[2]->RemoveWatcher();
        for (size_t i = 0; i < all.size(); ++i) {
            ExpectMatchesWalk(*all[i]);
            bool moved = k.moved.find(static_cast<char>('a' + i)) != std::string::npos;
            EXPECT_EQ(all[i]->placementVersion() != before[i], moved) << all[i]->gameObject().name;
        }
        // Picks its case by a piece of its name, so renaming that case would silently drop this
        // check.
        if (std::string(k.name).find("keeping world") != std::string::npos)
            ExpectNear(all[2]->position(), cWorld);
    }
}
