// Project settings for physics, and the registration of the physics components.
#include <fstream>
#include <sstream>

#include "PhysicsFixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsSettings.h"

using namespace engine;

TEST_F(PhysicsTest, SettingsApplyFromTheWholeDocumentWithLayerNames) {
    // The layer names stand at their layer numbers: Ground is 8, Ball 11 and Trigger 12. The first
    // ignored pair uses names and the second uses numbers, so both spellings are covered.
    auto doc = nlohmann::json::parse(R"({
        "layers": ["Default", "", "", "", "", "", "", "", "Ground", "", "", "Ball", "Trigger"],
        "physics": {
            "gravity": [0, -20, 1],
            "fixedTimestep": 0.01,
            "defaultMaterial": {"dynamicFriction": 0.3, "staticFriction": 0.4, "bounciness": 0.5},
            "defaultMaxAngularVelocity": 9,
            "queriesHitTriggers": false,
            "ignoreLayerCollisions": [["Ball", "Trigger"], [8, 12]]
        }
    })");
    physics::ApplySettings(doc);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -20, 1));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    EXPECT_EQ(Physics::defaultMaterial(), (PhysicMaterial{0.3f, 0.4f, 0.5f}));
    EXPECT_FLOAT_EQ(Physics::defaultMaxAngularVelocity(), 9.0f);
    EXPECT_FALSE(Physics::queriesHitTriggers());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 12));
    // Asked in the reverse order of the pair [8, 12], as ignoring works both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 8));
    // Ground and Ball are each paired with Trigger but not with each other.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 11));
    // Created after the settings were applied, so the body and the collider, given no values of
    // their own, show the new defaults.
    auto ball = Ball({0, 0, 0});
    EXPECT_FLOAT_EQ(Body(ball).maxAngularVelocity(), 9.0f);
    EXPECT_FLOAT_EQ(ball->GetComponent<Collider>()->material().bounciness, 0.5f);
    // A later matrix replaces the earlier one.
    physics::ApplySettings(nlohmann::json::parse(R"({"ignoreLayerCollisions": [[1, 2]]})"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(11, 12));
    // This document has no "physics" member: the physics object may also be passed by itself.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
    // The runtime reset brings the defaults back.
    Runtime::Get().Reset();
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(2, 1));
    EXPECT_TRUE(Physics::queriesHitTriggers());
}

TEST_F(PhysicsTest, MalformedSettingsAreNamedAndChangeNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry breaks one rule and gives the exact message, with the path down to the faulty
    // value. The paths start with "physics" even though the object is passed bare. Array positions
    // count from 0, so 0/1 is the second layer of the first pair.
    const Case cases[] = {
        {R"({"gravity": [0, -9.81]})", "physics settings: physics/gravity: expected [x, y, z]"},
        {R"({"gravity": [0, "down", 0]})", "physics settings: physics/gravity/1: expected a number"},
        {R"({"fixedTimestep": 0})", "physics settings: physics/fixedTimestep: the step must be positive"},
        {R"({"defaultMaterial": {"bounciness": 2}})",
         "physics settings: physics/defaultMaterial/bounciness: expected a value in 0..1"},
        {R"({"defaultMaterial": {"grip": 1}})",
         "physics settings: physics/defaultMaterial/grip: unknown member"},
        {R"({"ignoreLayerCollisions": [[1, 32]]})",
         "physics settings: physics/ignoreLayerCollisions/0/1: layer 32 is not in 0..31"},
        {R"({"ignoreLayerCollisions": [["Ball", 1]]})",
         "physics settings: physics/ignoreLayerCollisions/0/0: no layer is named 'Ball'"},
        {R"({"ignoreLayerCollisions": [[1]]})",
         "physics settings: physics/ignoreLayerCollisions/0: expected a pair of layers"},
        {R"({"queriesHitTriggers": 1})",
         "physics settings: physics/queriesHitTriggers: expected true or false"},
        {R"({"gravity": [0, -1, 0], "spin": 3})", "physics settings: physics/spin: unknown member"},
        {R"([1, 2])", "physics settings: physics: expected an object"},
    };
    for (const Case& c : cases) {
        try {
            physics::ApplySettings(nlohmann::json::parse(c.json));
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases are still tried.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const physics::PhysicsSettingsError& e) {
            // Compared in full, so any rewording of a message has to be repeated in the table.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Checked once after all cases. The one with a valid gravity of -1 next to an unknown member
    // matters most: the whole object has to be checked before any part of it is applied.
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0)) << "nothing applied";
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(PhysicsTest, ProjectSettingsFileCarriesThePhysicsObject) {
    // Reads the project's real settings file, so changing its gravity, time step, spin limit or
    // default material means changing the values expected here.
    std::ifstream in(std::string(SKYROLL_SOURCE_DIR) + "/content/ProjectSettings.json");
    ASSERT_TRUE(in) << "content/ProjectSettings.json";
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str());
    ASSERT_TRUE(doc.contains("physics"));
    // The whole document goes in, so that layer names used in the physics object can be resolved.
    physics::ApplySettings(doc);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Physics::defaultMaxAngularVelocity(), 7.0f);
    EXPECT_EQ(Physics::defaultMaterial(), PhysicMaterial{});
}

TEST_F(PhysicsTest, ComponentsAreRegisteredWithTheirFields) {
    for (const char* name : {"Rigidbody", "SphereCollider", "BoxCollider", "CapsuleCollider", "WedgeCollider",
                             "MeshCollider", "HingeJoint"}) {
        const TypeInfo* info = Registry::Find(name);
        ASSERT_NE(info, nullptr) << name;
        // A factory is what lets the registry create a component from its name; the abstract
        // Collider is registered without one.
        EXPECT_TRUE(info->factory) << name;
    }
    EXPECT_FALSE(Registry::Find("Collider")->factory) << "abstract";
    const TypeInfo* sphere = Registry::Find("SphereCollider");
    ASSERT_NE(sphere->FindField("radius"), nullptr);
    // Looking up a field on a derived type also finds those declared by its base.
    ASSERT_NE(sphere->FindField("isTrigger"), nullptr) << "from the Collider base";
    EXPECT_EQ(sphere->FindField("center")->type.kind, FieldKind::Vec3);
    EXPECT_EQ(Registry::Find("Rigidbody")->FindField("constraints")->type.kind, FieldKind::Enum);
    EXPECT_EQ(Registry::Find("HingeJoint")->FindField("connectedBody")->type.kind, FieldKind::ComponentRef);
    EXPECT_EQ(Registry::Find("MeshCollider")->FindField("mesh")->type.kind, FieldKind::AssetName);

    // Fields written before the object starts (as a template does) shape what joins the world.
    auto g = GameObject::CreateDeferred("Built");
    // The cast relies on this type's factory making a SphereCollider.
    auto& c = static_cast<SphereCollider&>(g->AttachDeferred(sphere->factory()));
    sphere->FindField("radius")->Set(c, 2.0f);
    sphere->FindField("isTrigger")->Set(c, true);
    g->ActivateDeferred();
    EXPECT_TRUE(c.isTrigger());
    // The probe reaches from x = 1.85 to 1.95, inside the written radius of 2 but far outside the
    // default of 0.5. It finds a trigger because queries hit triggers by default.
    EXPECT_TRUE(Physics::CheckSphere({1.9f, 0, 0}, 0.05f));
}
