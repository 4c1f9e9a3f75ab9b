// Contact and trigger callbacks: the pair rules, Enter/Stay/Exit from step to step, what a
// collision reports, colliders switched off, destroyed or filtered by the layer matrix.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

Ref<GameObject> Trigger(const glm::vec3& pos, float radius, const char* name = "Pickup") {
    auto g = GameObject::Create(name);
    g->transform().setPosition(pos);
    auto c = g->AddComponent<SphereCollider>();
    c->setRadius(radius);
    c->setIsTrigger(true);
    return g;
}

}  // namespace

TEST_F(PhysicsTest, DropReportsContactPointNormalAndImpactVelocity) {
    auto floor = Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto& floorLog = *floor->AddComponent<ContactLog>();
    auto ball = Ball({1, 3, 2}, 0.5f, 2.0f);
    auto& log = *ball->AddComponent<ContactLog>();
    glm::vec3 before{0.0f};
    while (log.enter == 0 && Time::fixedTimeNs() < 2 * kNanosPerSecond) {
        before = Body(ball).velocity();
        Steps(1);
    }
    ASSERT_EQ(log.enter, 1);
    const Collision& c = log.lastEnter;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
    EXPECT_FALSE(c.rigidbody) << "the floor has no body";
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.x, 1.0f, 0.01f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.01f);
    EXPECT_NEAR(c.GetContact(0).point.z, 2.0f, 0.01f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the other party toward the receiver";
    EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    // Relative velocity: the floor's (0) minus the ball's before the step, about sqrt(2 g h).
    EXPECT_NEAR(c.relativeVelocity.y, -before.y, 1e-4f);
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.25f);
    EXPECT_GT(c.impulse.y, 0.0f);
    // The ball's own velocity in the callback is the one after the step: stopped.
    EXPECT_NEAR(log.velocityAtEnter.y, 0.0f, 0.3f);

    // The floor hears of it too, seen from its side.
    ASSERT_EQ(floorLog.enter, 1);
    EXPECT_EQ(floorLog.lastEnter.gameObject, ball);
    EXPECT_EQ(floorLog.lastEnter.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(floorLog.lastEnter.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(floorLog.lastEnter.relativeVelocity.y, before.y, 1e-4f);
    EXPECT_NEAR(floorLog.lastEnter.impulse.y, -c.impulse.y, 1e-5f);

    // Resting: Stay every step, no Exit, no second Enter.
    int stays = log.stay;
    Seconds(3.0f);
    EXPECT_EQ(log.enter, 1);
    EXPECT_EQ(log.exit, 0);
    EXPECT_EQ(log.stay, stays + 150);
    EXPECT_EQ(floorLog.exit, 0);
}

TEST_F(PhysicsTest, BallRollingThroughAPickupEntersStaysAndExitsOnce) {
    Box({0, -0.5f, 0}, {4, 1, 30}, "Floor");
    auto pickup = Trigger({0, 0.8f, 4}, 0.4f);
    auto& pickupLog = *pickup->AddComponent<ContactLog>();
    auto ball = Ball({0, 0.5f, 0});
    auto& log = *ball->AddComponent<ContactLog>();
    Body(ball).setVelocity({0, 0, 4});
    Seconds(3.0f);
    EXPECT_GT(ball->transform().position().z, 8.0f);
    EXPECT_EQ(log.triggerEnter, 1);
    EXPECT_GE(log.triggerStay, 1);
    EXPECT_EQ(log.triggerExit, 1);
    EXPECT_EQ(pickupLog.triggerEnter, 1);
    EXPECT_EQ(pickupLog.triggerStay, log.triggerStay);
    EXPECT_EQ(pickupLog.triggerExit, 1);
    EXPECT_EQ(pickupLog.enter, 0) << "a trigger raises no collision";
    EXPECT_EQ(log.enter, 1) << "the floor, once";
    EXPECT_EQ(log.exit, 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"CollisionEnter Floor", "TriggerEnter Pickup",
                                                    "TriggerExit Pickup"}));
    // The trigger pushed nothing: the ball kept its line.
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-4f);
}

// Moves its kinematic body from `from` to `to` over 2 s, from t = 0.
class Shuttle : public Behaviour {
  public:
    glm::vec3 from{0.0f}, to{0.0f};
    void FixedUpdate() override {
        float k = std::min(Time::time() / 2.0f, 1.0f);
        GetComponent<Rigidbody>()->MovePosition(from + (to - from) * k);
    }
};

TEST_F(PhysicsTest, KinematicBodyPassingAStaticTriggerEntersAndExits) {
    auto gate = Box({0, 0, 0}, {1, 1, 1}, "Gate");
    gate->GetComponent<Collider>()->setIsTrigger(true);
    auto& gateLog = *gate->AddComponent<ContactLog>();
    auto mover = Box({-5, 0, 0}, {1, 1, 1}, "Mover");
    mover->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto& shuttle = *mover->AddComponent<Shuttle>();
    shuttle.from = {-5, 0, 0};
    shuttle.to = {5, 0, 0};
    auto& moverLog = *mover->AddComponent<ContactLog>();
    // A static solid box on the way: kinematic against static raises nothing.
    Box({0, 0, 3}, {1, 1, 1}, "Wall");
    Seconds(2.5f);
    EXPECT_NEAR(mover->transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(gateLog.triggerEnter, 1);
    EXPECT_EQ(gateLog.triggerExit, 1);
    EXPECT_EQ(moverLog.triggerEnter, 1);
    EXPECT_EQ(moverLog.triggerExit, 1);
    EXPECT_EQ(moverLog.enter, 0);
}

TEST_F(PhysicsTest, StaticTriggerAndStaticSolidRaiseNothing) {
    auto gate = Box({0, 0, 0}, {1, 1, 1}, "Gate");
    gate->GetComponent<Collider>()->setIsTrigger(true);
    auto& gateLog = *gate->AddComponent<ContactLog>();
    Box({0.2f, 0, 0}, {1, 1, 1}, "Overlapping");
    auto kinematic = Box({0, 0.3f, 0}, {1, 1, 1}, "Kinematic");
    kinematic->AddComponent<Rigidbody>()->setIsKinematic(true);
    Steps(5);
    EXPECT_EQ(gateLog.triggerEnter, 1) << "only the kinematic body";
    EXPECT_EQ(gateLog.events, (std::vector<std::string>{"TriggerEnter Kinematic"}));
}

TEST_F(PhysicsTest, ColliderDisabledInItsOwnEnterGivesTheOtherAnExitAndNothingMore) {
    Box({0, -0.5f, 0}, {4, 1, 30}, "Floor");
    auto ball = Ball({0, 0.5f, 0});  // created before the pickup: told first
    auto& log = *ball->AddComponent<ContactLog>();
    auto pickup = Trigger({0, 0.8f, 3}, 0.4f);
    auto& pickupLog = *pickup->AddComponent<ContactLog>();
    pickupLog.onTriggerEnter = [&](Collider&) { pickup->GetComponent<Collider>()->setEnabled(false); };
    Body(ball).setVelocity({0, 0, 4});
    Seconds(3.0f);
    EXPECT_EQ(log.triggerEnter, 1);
    EXPECT_EQ(log.triggerStay, 0);
    EXPECT_EQ(log.triggerExit, 1);
    EXPECT_EQ(pickupLog.triggerEnter, 1);
    EXPECT_EQ(pickupLog.triggerStay, 0);
    EXPECT_EQ(pickupLog.triggerExit, 0);
}

TEST_F(PhysicsTest, TheFirstToldSwitchingAColliderOffStillLetsTheOtherHearTheEnter) {
    // The pickup is created first, so it hears the Enter first; what it does then must not hide
    // the touch from the ball, which hears its Exit at the next contact phase.
    struct Case {
        const char* name;
        std::function<void(GameObject& pickup)> act;
    };
    const Case cases[] = {
        {"switches its collider off", [](GameObject& p) { p.GetComponent<Collider>()->setEnabled(false); }},
        {"destroys its object", [](GameObject& p) { Object::Destroy(p); }},
        {"deactivates its object", [](GameObject& p) { p.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        Box({0, -0.5f, 0}, {4, 1, 30}, "Floor");
        auto pickup = Trigger({0, 0.8f, 3}, 0.4f);
        auto& pickupLog = *pickup->AddComponent<ContactLog>();
        int pickupEnters = 0;
        pickupLog.onTriggerEnter = [&](Collider&) {
            ++pickupEnters;
            c.act(*pickup);
        };
        auto ball = Ball({0, 0.5f, 0});
        auto& log = *ball->AddComponent<ContactLog>();
        Body(ball).setVelocity({0, 0, 4});
        while (log.triggerEnter == 0 && Time::fixedTimeNs() < 3 * kNanosPerSecond) Steps(1);
        ASSERT_EQ(log.triggerEnter, 1);
        EXPECT_EQ(pickupEnters, 1);
        EXPECT_EQ(log.triggerExit, 0) << "not in the step it began";
        Steps(1);
        EXPECT_EQ(log.events, (std::vector<std::string>{"CollisionEnter Floor", "TriggerEnter Pickup",
                                                        "TriggerExit Pickup"}));
        Seconds(1.0f);
        EXPECT_EQ(log.triggerExit, 1);
        EXPECT_EQ(log.triggerStay, 0);
        EXPECT_EQ(pickupEnters, 1);
    }
}

// Switches a collider off once, from the frame phase it is told to, and notes when the other
// party's Exit is due: at the contact phase of this step when in FixedUpdate, else of the next.
class Remover : public Behaviour {
  public:
    std::string when;  // "FixedUpdate" or "Update"
    std::function<void()> act;
    Nanos exitDue = -1;
    void FixedUpdate() override {
        if (when == "FixedUpdate") Act(Time::fixedTimeNs());
    }
    void Update() override {
        if (when == "Update") Act(Time::fixedTimeNs() + Time::fixedStepNs());
    }

  private:
    void Act(Nanos due) {
        if (!act) return;
        auto once = std::move(act);
        act = nullptr;
        exitDue = due;
        once();
    }
};

// Remembers the fixed clock and the name of the other party at each trigger Exit.
class ExitClock : public Behaviour {
  public:
    std::vector<std::pair<Nanos, std::string>> exits;
    void OnTriggerExit(Collider& other) override { exits.emplace_back(Time::fixedTimeNs(), other.name()); }
};

TEST_F(PhysicsTest, ARemovedPartnerGivesTheOtherItsExitAtTheNextContactPhase) {
    struct Case {
        const char* name;
        const char* when;
        std::function<void(GameObject& crate)> remove;
    };
    const Case cases[] = {
        {"destroyed from Update", "Update", [](GameObject& g) { Object::Destroy(g); }},
        {"destroyed from FixedUpdate", "FixedUpdate", [](GameObject& g) { Object::Destroy(g); }},
        {"collider destroyed from Update", "Update",
         [](GameObject& g) { Object::Destroy(g.GetComponent<Collider>()); }},
        {"deactivated from Update", "Update", [](GameObject& g) { g.SetActive(false); }},
        {"collider switched off from Update", "Update",
         [](GameObject& g) { g.GetComponent<Collider>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Get().Reset();
        Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
        auto crate = Box({0, 0.5f, 0}, {1, 1, 1}, "Crate");
        crate->AddComponent<Rigidbody>();
        auto& crateLog = *crate->AddComponent<ContactLog>();
        auto zone = Trigger({0, 0.5f, 0}, 2.0f, "Zone");
        auto& zoneLog = *zone->AddComponent<ContactLog>();
        auto& clock = *zone->AddComponent<ExitClock>();
        Steps(3);
        ASSERT_EQ(zoneLog.triggerEnter, 1);
        auto& remover = *GameObject::Create("Remover")->AddComponent<Remover>();
        remover.when = c.when;
        remover.act = [&, g = crate] {
            c.remove(*g);
            // Left the world at once: queries no longer see it.
            EXPECT_FALSE(Physics::CheckSphere({0, 0.5f, 0}, 0.1f, Physics::kAllLayers,
                                              QueryTriggerInteraction::Ignore));
        };
        Seconds(0.5f);
        ASSERT_GE(remover.exitDue, 0);
        ASSERT_EQ(clock.exits.size(), 1u);
        EXPECT_EQ(clock.exits[0].first, remover.exitDue);
        EXPECT_EQ(clock.exits[0].second, "Crate");
        if (crate) {  // a destroyed crate's log went with it
            EXPECT_EQ(crateLog.triggerExit, 0) << "the removed party hears nothing";
            EXPECT_EQ(crateLog.exit, 0);
        }
    }
}

TEST_F(PhysicsTest, DestroyedPartnerStillGivesACollisionExit) {
    auto floor = Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto& floorLog = *floor->AddComponent<ContactLog>();
    auto crate = Box({0, 0.5f, 0}, {1, 1, 1}, "Crate");
    crate->AddComponent<Rigidbody>();
    Steps(3);
    ASSERT_EQ(floorLog.enter, 1);
    Object::Destroy(crate);
    Frames(2);  // memory freed at the end of the frame
    Steps(1);
    EXPECT_EQ(floorLog.exit, 1);
    EXPECT_EQ(floorLog.events.back(), "CollisionExit <gone>");
}

TEST_F(PhysicsTest, BallRollingAcrossFlushBoxesRaisesNoNewEnter) {
    Box({0, -0.5f, 0}, {4, 1, 4}, "A");
    Box({0, -0.5f, 4}, {4, 1, 4}, "B");
    Box({0, -0.5f, 8}, {4, 1, 4}, "C");
    auto ball = Ball({0, 0.5f, -1});
    auto& log = *ball->AddComponent<ContactLog>();
    Steps(5);
    Rigidbody& rb = Body(ball);
    rb.setMaxAngularVelocity(50);
    rb.setAngularDrag(0);
    rb.setVelocity({0, 0, 8});
    rb.setAngularVelocity({16, 0, 0});  // rolling
    float maxUp = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        maxUp = std::max(maxUp, std::fabs(rb.velocity().y));
    }
    EXPECT_GT(ball->transform().position().z, 8.0f);
    EXPECT_LT(maxUp, 0.05f) << "no bump at the seams";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(rb.velocity().z, 8.0f, 0.05f);
    // Each tile once: the hand-over at a seam is one Exit and one Enter, never a re-Enter.
    EXPECT_EQ(log.enter, 3);
    EXPECT_EQ(log.exit, 2);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "CollisionEnter B"), 1);
}

TEST_F(PhysicsTest, ChildColliderContactsReachTheBodyObjectToo) {
    Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto root = GameObject::Create("Root");
    root->transform().setPosition({0, 2, 0});
    root->AddComponent<Rigidbody>();
    auto& rootLog = *root->AddComponent<ContactLog>();
    auto child = GameObject::Create("Child", &root->transform());
    child->AddComponent<SphereCollider>();
    auto& childLog = *child->AddComponent<ContactLog>();
    Seconds(1.5f);
    EXPECT_EQ(childLog.enter, 1);
    EXPECT_EQ(rootLog.enter, 1);
    EXPECT_EQ(rootLog.lastEnter.collider->name(), "Floor");
}

TEST_F(PhysicsTest, LayerMatrixFiltersContactsAndTriggers) {
    const int ballLayer = 11, groundLayer = 8;
    auto floor = Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    floor->layer = groundLayer;
    auto zone = Trigger({0, 1, 0}, 3.0f, "Zone");
    zone->layer = groundLayer;
    auto& zoneLog = *zone->AddComponent<ContactLog>();
    Physics::IgnoreLayerCollision(ballLayer, groundLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(groundLayer, ballLayer));
    auto ball = Ball({0, 0.6f, 0});
    ball->layer = ballLayer;
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "fell through the floor";
    EXPECT_EQ(zoneLog.triggerEnter, 0);
    // Collisions come back when the matrix allows them again.
    Physics::IgnoreLayerCollision(ballLayer, groundLayer, false);
    ball->transform().setPosition({0, 0.6f, 0});
    Body(ball).setVelocity({0, 0, 0});
    Seconds(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(zoneLog.triggerEnter, 1);
    // A layer change of the object itself is seen at the next step.
    ball->layer = 3;
    Physics::IgnoreLayerCollision(3, groundLayer);
    Steps(20);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    // So is a static collider's: the floor moves to a layer the ball meets.
    floor->layer = 9;
    ball->transform().setPosition({0, 0.6f, 0});
    Body(ball).setVelocity({0, 0, 0});
    Seconds(1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, CallbacksRunWhileTheBehaviourIsDisabled) {
    Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto ball = Ball({0, 1, 0});
    auto& log = *ball->AddComponent<ContactLog>();
    log.setEnabled(false);
    Seconds(1.0f);
    EXPECT_EQ(log.enter, 1);
}

TEST_F(PhysicsTest, KinematicAgainstDynamicRaisesCollisions) {
    auto paddle = Box({0, 0, 0}, {2, 0.2f, 2}, "Paddle");
    paddle->AddComponent<Rigidbody>()->setIsKinematic(true);
    auto& paddleLog = *paddle->AddComponent<ContactLog>();
    auto ball = Ball({0, 2, 0});
    auto& log = *ball->AddComponent<ContactLog>();
    Seconds(1.5f);
    EXPECT_EQ(log.enter, 1);
    EXPECT_EQ(paddleLog.enter, 1);
    EXPECT_EQ(log.lastEnter.rigidbody, paddle->GetComponent<Rigidbody>());
}

// A listener that joins while a touch goes on, on either side, hears it stay, never begin; and it
// hears it end.
TEST_F(PhysicsTest, AListenerJoiningDuringATouchHearsItStayThenExit) {
    auto floor = Box({0, -0.5f, 0}, {10, 1, 10}, "Floor");
    auto ball = Ball({0, 0.5f, 0});
    Steps(10);
    auto& ballLog = *ball->AddComponent<ContactLog>();
    Steps(4);
    EXPECT_EQ(ballLog.stay, 4);
    auto& floorLog = *floor->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(floorLog.stay, 2);
    EXPECT_EQ(ballLog.stay, 6);
    ball->transform().setPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(ballLog.events, (std::vector<std::string>{"CollisionExit Floor"}));
    EXPECT_EQ(floorLog.events, (std::vector<std::string>{"CollisionExit Ball"}));
}
