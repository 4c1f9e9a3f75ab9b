// The small scene effects: timed switch-off, spinning about fixed and world axes, per-frame skin
// spins, masked render queues and the text-mesh command, each on a small object of its own.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/play/AutoDeactive.h"
#include "game/play/MaskObject.h"
#include "game/play/Rotate.h"
#include "game/play/RotateControl.h"
#include "game/play/SkinableRotate.h"
#include "game/play/TextCollider.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using engine::math::AngleAxis;
using engine::math::ApproxEqual;

class SceneEffectsTest : public GameTest {};

TEST_F(SceneEffectsTest, AutoDeactiveSwitchesOffOrRemovesAfterItsDelayEachTimeItIsSwitchedOn) {
    struct Case {
        const char* name;
        float delay;
        bool destroy;
        // Expected just after the delay: the object is inactive or already gone. The field below
        // is asked one frame later and is true only if the object was really destroyed.
        bool offAtDelay;
        bool gone;
    };
    const Case cases[] = {
        {"a delay of 0 does nothing", 0, true, false, false},
        {"switched off at the delay", 0.5f, false, true, false},
        {"removed and switched off at the delay", 0.5f, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        const float t0 = engine::Time::time();
        // Created inactive, so that the delay and the destroy flag are in place before the object
        // is switched on and the delay begins to run.
        auto g = GameObject::CreateInactive("Label");
        auto a = g->AddComponent<game::AutoDeactive>();
        a->delayTime = c.delay;
        a->isDestroy = c.destroy;
        g->SetActive(true);
        // The two times enclose the delay of 0.5: still on at 0.48, off at 0.52.
        RunUntil(t0 + 0.48f);
        EXPECT_TRUE(g->activeSelf());
        RunUntil(t0 + 0.52f);
        // A destroyed object must not be asked for its state, hence the test of the reference
        // first.
        EXPECT_EQ(!g || !g->activeSelf(), c.offAtDelay);
        Frame();
        EXPECT_EQ(!g, c.gone);
        // A removed object cannot be switched on again, and one with a delay of 0 was never
        // switched off.
        if (!g || c.delay == 0) continue;
        // Switched on again, it runs again.
        Frame();
        // The second delay is measured from here, so a timer that ran only once would leave the
        // object on.
        const float t1 = engine::Time::time();
        g->SetActive(true);
        RunUntil(t1 + 0.52f);
        EXPECT_FALSE(g->activeSelf());
    }
}

TEST_F(SceneEffectsTest, RotateControlTurnsAboutAnAxisConvertedOnceAndHoldsAfterStopRotate) {
    auto g = GameObject::Create("Wheel");
    const auto tilt = AngleAxis(90, Vec3(0, 0, 1));  // its own up is world -x
    g->transform().SetPositionAndRotation({3, 1, 0}, tilt);
    auto r = g->AddComponent<game::RotateControl>();
    r->axisRotate = Vec3(0, 1, 0);
    r->angle = 90;
    // The axis is given in the object's own space. The start turns it into world space and stores
    // it in the same field: (0, 1, 0) becomes (-1, 0, 0).
    r->isLocal = true;
    Frame();  // starts, with a frame of no time
    ExpectNear(r->axisRotate, Vec3(-1, 0, 0));
    RunUntil(1.0f);
    // 90 degrees a second for one second. The turn stands on the left of the tilt because it is
    // made about a world axis.
    EXPECT_TRUE(ApproxEqual(g->transform().rotation(), AngleAxis(90, Vec3(-1, 0, 0)) * tilt));
    ExpectNear(g->transform().position(), Vec3(3, 1, 0));
    // Converting the stored axis a second time with the same tilt would give (0, -1, 0), and the
    // wheel would turn about a wrong axis.
    ExpectNear(r->axisRotate, Vec3(-1, 0, 0));  // not converted again

    r->StopRotate();
    const auto held = g->transform().rotation();
    Frames(20);
    EXPECT_EQ(r->angle, 0.0f);
    EXPECT_TRUE(ApproxEqual(g->transform().rotation(), held));
}

TEST_F(SceneEffectsTest, RotateTurnsAHundredDegreesASecondAboutWorldUpKeepingItsTilt) {
    auto g = GameObject::Create("Decoration");
    g->transform().setEulerAngles({20, 30, 0});
    g->AddComponent<game::Rotate>();
    Frame();
    RunUntil(1.0f);
    // One second adds 100 degrees to the yaw, 30 + 100 = 130, and the pitch of 20 stays. A spin
    // about the object's own tilted axis would disturb both.
    ExpectNear(g->transform().eulerAngles(), Vec3(20, 130, 0), 1e-2f);
}

TEST_F(SceneEffectsTest, SkinableRotateTurnsItsSpeedInDegreesEveryFrame) {
    auto parent = GameObject::Create("Skin");
    // The parent lies on its side, so the checks on the local angles show that the spin is about
    // the skin's axis and not about world up.
    parent->transform().setRotation(AngleAxis(90, Vec3(1, 0, 0)));
    auto g = GameObject::Create("Spinner", &parent->transform());
    g->AddComponent<game::SkinableRotate>()->speed = 2;
    Frame();
    // Read after the first frame, so whatever that frame turned is left out of the difference.
    const float before = g->transform().localEulerAngles().y;
    Frames(80);  // one second at 80 frames per second
    // The speed counts per frame and not per second: 2 * 80 = 160 degrees, which at another frame
    // rate would take another time.
    EXPECT_NEAR(g->transform().localEulerAngles().y - before, 160.0f, 1e-2f);
    ExpectNear(g->transform().localEulerAngles(), Vec3(0, before + 160, 0), 1e-2f);
}

TEST_F(SceneEffectsTest, MaskObjectPutsEachListedRendererOnQueue3002WithItsOwnMaterial) {
    // The tiles all use one material by name, so a queue written to the shared material would show
    // on the tiles that are not masked.
    auto makeTile = [](const char* name) {
        auto g = GameObject::Create(name);
        g->AddComponent<engine::MeshFilter>()->setMesh("Box");
        g->AddComponent<engine::MeshRenderer>()->setMaterialNames({"Materials/Platform"});
        return g;
    };
    auto masked = makeTile("Masked");
    auto other = makeTile("Other");
    auto bare = GameObject::Create("NoRenderer");
    auto holder = GameObject::Create("Mask");
    // The list mixes a usable object, one without a renderer and an empty reference. The last two
    // must be passed over without an error.
    holder->AddComponent<game::MaskObject>()->ObjMasked = {masked, bare, Ref<GameObject>()};
    // This tile has a renderer and the component, but lists nothing; the component must not fall
    // back on its own object.
    auto empty = makeTile("EmptyList");
    empty->AddComponent<game::MaskObject>();
    Frame();

    auto r = masked->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r->hasOwnMaterial(0));
    // The raised queue belongs to a material that only this renderer draws with, while the shared
    // one keeps 2000.
    EXPECT_EQ(r->drawnMaterial(0)->renderQueue(), 3002);
    EXPECT_EQ(r->sharedMaterial()->renderQueue(), 2000) << "the shared material is untouched";
    EXPECT_FALSE(other->GetComponent<engine::MeshRenderer>()->hasOwnMaterial(0));
    EXPECT_FALSE(empty->GetComponent<engine::MeshRenderer>()->hasOwnMaterial(0)) << "no list: nothing";
}

TEST_F(SceneEffectsTest, TextColliderChecksOnlyWhenTheSceneCallsIt) {
    auto g = GameObject::Create("Title");
    g->AddComponent<engine::MeshFilter>()->setMesh("Box");
    g->AddComponent<engine::MeshCollider>();
    auto t = g->AddComponent<game::TextCollider>();
    Frames(3);
    EXPECT_EQ(t->useMesh, "") << "the game never runs it";

    // The method is looked up by its name in the registry, the way a scene reaches it. Renaming it
    // or leaving it unregistered makes the lookup return null.
    const engine::MethodInfo* check = engine::Registry::Of<game::TextCollider>()->FindMethod("Check");
    ASSERT_NE(check, nullptr);
    check->call(*t, {});
    EXPECT_EQ(t->useMesh, "Box");
    EXPECT_EQ(t->useMeshCollider, "");

    auto blank = GameObject::Create("Blank");
    blank->AddComponent<engine::MeshFilter>();
    // A filter without a mesh leads to a log line that names the object, not to a failure.
    blank->AddComponent<game::TextCollider>()->Check();
    EXPECT_TRUE(log_.Contains("TextCollider: 'Blank' has no mesh"));
}
