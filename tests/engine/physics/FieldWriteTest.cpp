// Fields written through the registry (as templates, tweens, the animator and the UI write them)
// after a component has joined the world take effect as its setters would.
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/RigidbodyConstraints.h"

using namespace engine;

namespace {

template <class M>
void Write(Component& c, const char* field, const M& value) {
    const FieldInfo* f = Registry::Of(c)->FindField(field);
    ASSERT_NE(f, nullptr) << field;
    f->Set(c, value);
}

bool HitsFromAbove(float x, float z, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    return Physics::Raycast({x, 10, z}, {0, -1, 0}, 20.0f, Physics::kAllLayers, q);
}

TEST_F(PhysicsTest, ColliderFieldsWrittenInTheWorldAct) {
    auto box = Box({0, 0, 0}, {1, 1, 1});
    auto& c = *box->GetComponent<BoxCollider>();
    Steps(1);
    ASSERT_TRUE(HitsFromAbove(0, 0));

    Write(c, "enabled", false);
    EXPECT_FALSE(HitsFromAbove(0, 0)) << "a switch written as a field takes the collider out of the world";
    Write(c, "enabled", true);
    EXPECT_TRUE(HitsFromAbove(0, 0));

    Write(c, "size", Vec3(10, 1, 10));
    Steps(1);
    EXPECT_TRUE(HitsFromAbove(4, 4));
    Write(c, "center", Vec3(20, 0, 0));
    Steps(1);
    EXPECT_FALSE(HitsFromAbove(0, 0));
    EXPECT_TRUE(HitsFromAbove(24, 4));

    Write(c, "isTrigger", true);
    Steps(1);
    EXPECT_FALSE(HitsFromAbove(20, 0, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(HitsFromAbove(20, 0, QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsTest, TriggerSwitchedOffAsAFieldGivesTheBallItsExit) {
    auto zone = Box({0, 0, 0}, {4, 4, 4}, "Zone");
    auto& trigger = *zone->GetComponent<BoxCollider>();
    trigger.setIsTrigger(true);
    auto ball = Ball({0, 0, 0});
    Body(ball).setUseGravity(false);
    auto& log = *ball->AddComponent<ContactLog>();
    Steps(2);
    ASSERT_EQ(log.triggerEnter, 1);

    Write(trigger, "enabled", false);
    Steps(1);
    EXPECT_EQ(log.triggerExit, 1);
    EXPECT_FALSE(trigger.isLive());
}

TEST_F(PhysicsTest, BodyFieldsWrittenInTheWorldAct) {
    // Each write, made once the falling ball is in the world, keeps it from falling further.
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> write;
    };
    const Case cases[] = {
        {"useGravity", [](Rigidbody& rb) { Write(rb, "useGravity", false); }},
        {"isKinematic", [](Rigidbody& rb) { Write(rb, "isKinematic", true); }},
        {"constraints",
         [](Rigidbody& rb) { Write(rb, "constraints", RigidbodyConstraints::FreezePositionY); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        physics::RegisterComponents();
        auto ball = Ball({0, 50, 0});
        Steps(1);
        Body(ball).setVelocity(Vec3(0));
        c.write(Body(ball));
        float y = ball->transform().position().y;
        Steps(10);
        EXPECT_NEAR(ball->transform().position().y, y, 1e-4f);
    }

    // Mass reaches the solver: a ball at 4 m/s meets a resting one three times heavier, and with no
    // bounce they go on together at about 1 m/s (2 m/s if the solver still saw equal masses).
    Runtime::Get().Reset();
    physics::RegisterComponents();
    auto light = Ball({-2, 0, 0}, 0.5f, 1.0f, "Light");
    auto heavy = Ball({0, 0, 0}, 0.5f, 1.0f, "Heavy");
    for (auto* g : {&light, &heavy}) Body(*g).setUseGravity(false);
    Steps(1);
    Write(Body(heavy), "mass", 3.0f);
    Body(light).setVelocity({4, 0, 0});
    Steps(30);
    EXPECT_NEAR(Body(heavy).velocity().x, 1.0f, 0.2f);
}

}  // namespace
