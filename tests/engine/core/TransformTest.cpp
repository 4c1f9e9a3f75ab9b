#include <glm/gtc/quaternion.hpp>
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
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(c.lossyScale(), {2, 2, 2});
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
    EXPECT_THROW(a->transform().SetParent(&b->transform()), std::invalid_argument);
    b->transform().SetParent(nullptr);
    ExpectNear(b->transform().position(), {1, 1, 1});
    EXPECT_EQ(a->transform().childCount(), 1);
}

TEST_F(CoreTest, SiblingOrderAndChildLookup) {
    auto root = GameObject::Create("root");
    Transform& r = root->transform();
    for (const char* n : {"x", "y", "z"}) GameObject::Create(n, &r);
    EXPECT_EQ(r.GetChild(2).gameObject().name, "z");
    r.GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0).gameObject().name, "z");
    EXPECT_EQ(r.Find("y")->GetSiblingIndex(), 2);
    GameObject::Create("deep", r.Find("x"));
    EXPECT_NE(r.Find("x/deep"), nullptr);
    EXPECT_EQ(r.Find("x/none"), nullptr);
    EXPECT_THROW(r.GetChild(5), std::out_of_range);
}

TEST_F(CoreTest, LookAtRotateAroundAndTranslate) {
    auto g = GameObject::Create("cam");
    Transform& t = g->transform();
    t.setPosition({0, 0, -10});
    t.LookAt(vec3(10, 0, -10));
    ExpectNear(t.forward(), {1, 0, 0});
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.position(), {2, 0, -10});
    t.RotateAround(vec3(0, 0, -10), vec3(0, 1, 0), 90);
    ExpectNear(t.position(), {0, 0, -12});
    ExpectNear(t.forward(), {0, 0, -1});
    t.setLocalEulerAngles({30, 0, 0});
    ExpectNear(t.localEulerAngles(), {30, 0, 0});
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
        const int live = roots ? 4 : 3;
        Transform& z = kids[3]->transform();
        for (int index = 0; index <= live; ++index) {
            z.SetSiblingIndex(index);
            int expected = std::min(index, live - 1);
            EXPECT_EQ(z.GetSiblingIndex(), expected) << "set to " << index;
            if (!roots) {
                EXPECT_EQ(&parent->transform().GetChild(expected), &z);
            }
        }
    }
}
