// The timed move cycle of moving platforms and hammers on the simulated clock: start delays, the
// stages that follow each move and pause, restarts, the movement sound's volume, world-axis
// offsets, hammer angles, stopped time and a ball carried by a platform.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "game/play/HammerControl.h"
#include "game/play/MoveingPlatform.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::Ref;
using game::HammerControl;
using game::MoveingPlatform;
using game::StateMove;
using Json = nlohmann::ordered_json;

namespace {

// A kinematic box on the moving-platform layer, its mover reading `fields` over linear curves from
// 0 to 1 over the move; a looping source as its movement sound when asked.
std::string MoverJson(const char* type, const Json& fields, bool sound = false) {
    Json mover = {{"rig", "."},
                  {"easeStart", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}},
                  {"easeBack", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}}};
    // Assigning by key lets a caller replace a default as well as add a field. The last cycle case
    // does so: it passes its own easeStart with a single key in place of the linear curve.
    for (auto& [k, v] : fields.items()) mover[k] = v;
    if (sound) mover["aud"] = ".";
    Json components = Json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                                   {{"type", "BoxCollider"}, {"fields", {{"size", {4, 0.5, 4}}}}},
                                   {{"type", type}, {"fields", mover}}});
    // The source neither plays on awake nor starts audible, so any sound or volume a test sees has
    // come from the mover.
    if (sound)
        components.push_back(
            {{"type", "AudioSource"}, {"fields", {{"loop", true}, {"playOnAwake", false}, {"volume", 0.0}}}});
    return Json{{"name", "Mover"}, {"layer", "MovingPlatform"}, {"components", components}}.dump();
}

}  // namespace

class MoveCycleTest : public GameTest {
  protected:
    // Builds the mover from JSON and places it in world space, even under a parent. The position
    // set here becomes the origin only when CallStart reads it, so moving the object before that
    // call is still allowed.
    template <class T>
    Ref<T> Make(const char* type, const Json& fields, const Vec3& at = Vec3(0), bool sound = false,
                engine::Transform* parent = nullptr) {
        auto t = engine::Template::Parse("Mover", "Mover.json", MoverJson(type, fields, sound));
        auto g = engine::Instantiate(engine::TemplateHandle(t), parent);
        g->transform().setPosition(at);
        return g->GetComponent<T>();
    }
    // CallStart at a moment where the frame clock stands on a physics step, so that step k after it
    // comes exactly k steps (of 0.02 s) later.
    void StartOnAStep(game::MoveCycle& m) {
        // The loop waits for exact equality of the two clocks. Frames of 1/80 s and steps of 0.02
        // s meet every 0.1 s, that is after 8 frames or 5 steps, so a few frames are enough.
        // Without this wait, the first step could follow CallStart by less than 0.02 s and the
        // step counts below would shift.
        Frame();
        while (engine::Time::state().fixed != engine::Time::state().scaled) Frame();
        m.CallStart();
    }
    // The stage after each of `n` steps, as digits, and where the body stood after each.
    struct Trace {
        // Entry i in both members belongs to step i + 1, so the string and the positions have
        // equal length.
        std::string stages;
        std::vector<Vec3> at;
    };
    // Advances one physics step at a time and samples after each, so a stage that lasts a single
    // step still shows. The digit conversion relies on the stage values staying below 10.
    Trace Run(MoveingPlatform& m, int n) {
        Trace t;
        for (int i = 0; i < n; ++i) {
            Steps(1);
            t.stages += static_cast<char>('0' + static_cast<int>(m.stateMove));
            t.at.push_back(m.transform().position());
        }
        return t;
    }
};

// Each x follows from elapsed time over duration: step 1 gives 0.02 / 0.09 * 10 = 2.222 and step 4
// gives 0.08 / 0.09 * 10 = 8.889. Step 5 would be at 0.1 s, past the end, so it places the body at
// 10 and changes the stage at once. With a start delay of 0.05 s, step 3 (0.06 s) only switches to
// move_start, and step 4 is the first to move.
TEST_F(MoveCycleTest, TheCycleGoesThroughItsStagesOnTheFixedClock) {
    // From x 0 to x 10 and back, each move 0.09 s (ends in its fifth step at 0.1 s), pauses of
    // 0.05 s (end in their third step). Stages: 0 delay_start, 1 move_start, 2 delay_back,
    // 3 move_back, 4 delay_loop, 5 stop.
    struct Case {
        const char* name;
        Json fields;
        std::string stages;                    // after steps 1, 2, ...
        // A step listed here must lie between 1 and the length of stages, because only that many
        // steps are run and recorded.
        std::vector<std::pair<int, float>> x;  // (step, x after it)
    };
    const Json base = {
        {"startValue", {0, 0, 0}}, {"endValue", {10, 0, 0}}, {"timeStart", 0.09}, {"timeBack", 0.09}};
    // Works on a copy of base, so one case's fields cannot leak into the next.
    auto with = [&](Json extra) {
        Json j = base;
        for (auto& [k, v] : extra.items()) j[k] = v;
        return j;
    };
    // In the case with both pauses, the move ends in step 5, the pause in step 8 and the return
    // starts moving in step 9. The return ends in step 13 and the loop pause in step 16. The step
    // that ends a pause does not move the body.
    const Case cases[] = {
        {"no delay: the first step after CallStart moves; no return, no loop: still for good",
         with({}),
         "11115555",
         {{1, 2.222f}, {4, 8.889f}, {5, 10}, {8, 10}}},
        {"a start delay: nothing moves until the step past it, nor in that step",
         with({{"delayTime", 0.05}}),
         "00111115",
         {{2, 0}, {3, 0}, {4, 2.222f}, {8, 10}}},
        {"return and loop without pauses: out, back, and each restart snaps to the start",
         with({{"isBack", true}, {"isLoop", true}}),
         "1111333331111",
         {{5, 10}, {6, 7.778f}, {10, 0}, {11, 2.222f}}},
        {"a loop without return restarts at once: the body is back at the start in the same step",
         with({{"isLoop", true}}),
         "1111111",
         {{4, 8.889f}, {5, 0}, {6, 2.222f}}},
        {"the pauses before the return and before the loop",
         with({{"isBack", true}, {"isLoop", true}, {"delayTimeBack", 0.05}, {"delayTimeLoop", 0.05}}),
         "1111222333334441",
         {{5, 10}, {7, 10}, {8, 10}, {9, 7.778f}, {13, 0}, {15, 0}, {16, 0}}},
        {"a loop pause without return",
         with({{"isLoop", true}, {"delayTimeLoop", 0.05}}),
         "111144411",
         {{5, 10}, {8, 0}, {9, 2.222f}}},
        {"a return without loop stops at the start",
         with({{"isBack", true}}),
         "111133333555",
         {{10, 0}, {12, 0}}},
        {"a pause before the return of 0 or less is none",
         with({{"isBack", true}, {"delayTimeBack", -1}}),
         "111133",
         {{6, 7.778f}}},
        {"the last placement is where the curve stands when time runs out",
         with({{"easeStart", {{"keys", {{0, 0.5}}}}}}),
         "111155",
         {{1, 5}, {6, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Make<MoveingPlatform>("MoveingPlatform", c.fields);
        StartOnAStep(*m);
        // CallStart itself puts the body at its start offset, before any physics step has run.
        EXPECT_EQ(m->transform().position(), Vec3(0)) << "put at the start";
        const Trace t = Run(*m, static_cast<int>(c.stages.size()));
        EXPECT_EQ(t.stages, c.stages);
        // The expected values are rounded to three decimals, which the tolerance of 0.001 allows
        // for.
        for (auto [step, x] : c.x) EXPECT_NEAR(t.at[step - 1].x, x, 1e-3f) << "after step " << step;
        // The next case builds another mover at the same spot, so this one must not stay behind.
        engine::Object::Destroy(m->gameObject());
    }
}

// A duration of 0 must still complete the move and go on to the loop, rather than hang or leave
// the body at a meaningless position.
TEST_F(MoveCycleTest, AMoveWithoutDurationEndsInItsFirstStepAndIsLoggedOnce) {
    auto m = Make<MoveingPlatform>("MoveingPlatform",
                                   {{"endValue", {10, 0, 0}}, {"isLoop", true}, {"timeStart", 0}});
    StartOnAStep(*m);
    const Trace t = Run(*m, 3);
    EXPECT_EQ(t.stages, "111") << "each step ends the move and restarts it";
    EXPECT_EQ(t.at[2], Vec3(0)) << "snapped back within the step";
    // Three moves have ended by now, yet the count is 1, so restarts do not repeat the message.
    EXPECT_EQ(log_.Count("MoveingPlatform 'Mover': a move of 0 s ends in its first step"), 1u);
}

TEST_F(MoveCycleTest, UntilCallStartTheMoverStandsWhereItsTemplatePutIt) {
    auto m = Make<MoveingPlatform>("MoveingPlatform",
                                   {{"startValue", {1, 0, 0}}, {"endValue", {10, 0, 0}}, {"timeStart", 1}},
                                   Vec3(0, 2, 3));
    // Ten steps are 0.2 s, enough to show movement if the cycle ran on its own. The start offset
    // of 1 would show as well, since x stays 0.
    Steps(10);
    EXPECT_EQ(m->transform().position(), Vec3(0, 2, 3));
    EXPECT_EQ(m->stateMove, StateMove::delay_start);
    EXPECT_FALSE(m->isCurrent);
    StartOnAStep(*m);
    EXPECT_EQ(m->originPos, Vec3(0, 2, 3));
    EXPECT_EQ(m->transform().position(), Vec3(1, 2, 3)) << "origin plus the start offset";
}

// The volume is 2p in the first half and 2(1 - p) in the second, where p is elapsed time over
// duration. With a move of 2 s, p is 0.01 after one step, giving 0.02, then 0.5 at 1 s, giving 1.
TEST_F(MoveCycleTest, TheVolumeSwellsAndFadesWithTheUnclampedProgress) {
    auto m =
        Make<MoveingPlatform>("MoveingPlatform", {{"endValue", {10, 0, 0}}, {"timeStart", 2}}, Vec3(0), true);
    auto aud = m->GetComponent<engine::AudioSource>();
    // The template's source has no clip, so one is set before the frame in which the mover starts
    // it. Its samples are all zero, as only the playing state and the volume matter.
    aud->setClip(std::make_shared<engine::AudioClip>("Audio/Hum", 1, 8000, std::vector<int16_t>(800, 0)));
    Frame();
    EXPECT_TRUE(aud->isClipPlaying()) << "started with its object, before the piece is current";
    StartOnAStep(*m);
    Steps(1);
    EXPECT_NEAR(aud->volume(), 0.02f, 1e-3f);  // 0.02 s of 2 s
    Steps(49);
    EXPECT_NEAR(aud->volume(), 1.0f, 1e-3f);  // at 1 s
    Steps(50);
    EXPECT_NEAR(aud->volume(), 0.0f, 1e-3f);  // at 2 s
    // A move ends only once its time has been passed: at 2 s the stage is still move_start, and
    // the next step, at 2.02 s, stops it with p at 1.01.
    EXPECT_EQ(m->stateMove, StateMove::move_start);
    Steps(1);
    EXPECT_EQ(m->stateMove, StateMove::stop);
    EXPECT_EQ(aud->volume(), 0.0f) << "past the end: 2 (1 - p) below 0 stays at the floor";
}

// The piece is turned by 90 degrees, so an offset taken in its local axes would end at (5, 1, -2).
// Ending at (15, 1, 8) shows that the offset is added in world axes.
TEST_F(MoveCycleTest, APlatformInATurnedPieceMovesAlongItsWorldOffsets) {
    auto piece = engine::GameObject::Create("Piece");
    piece->transform().SetPositionAndRotation({5, 0, 5}, engine::math::Euler(0, 90, 0));
    auto m = Make<MoveingPlatform>("MoveingPlatform", {{"endValue", {10, 0, 0}}, {"timeStart", 0.09}},
                                   Vec3(5, 1, 8), false, &piece->transform());
    StartOnAStep(*m);
    Steps(5);
    ExpectNear(m->transform().position(), Vec3(15, 1, 8));
}

TEST_F(MoveCycleTest, CallStartAgainReadsTheOriginFromWhereThePlatformStands) {
    auto m = Make<MoveingPlatform>("MoveingPlatform", {{"endValue", {10, 0, 0}}, {"timeStart", 0.09}});
    StartOnAStep(*m);
    Steps(5);
    ASSERT_EQ(m->stateMove, StateMove::stop);
    // The platform stands at 10 after its first move, so the restart takes 10 as the new origin
    // and the same offset of 10 leads to 20. Restarting does not return it to the first origin.
    m->CallStart();
    EXPECT_EQ(m->originPos, Vec3(10, 0, 0));
    EXPECT_EQ(m->stateMove, StateMove::move_start);
    Steps(5);
    ExpectNear(m->transform().position(), Vec3(20, 0, 0));
}

TEST_F(MoveCycleTest, AHammerBlendsItsAnglesAndTurnsZThenXThenYAboutTheWorldAxes) {
    auto h = Make<HammerControl>("HammerControl",
                                 {{"startValue", {0, 0, -60}}, {"endValue", {0, 0, 60}}, {"timeStart", 0.2}});
    StartOnAStep(*h);
    EXPECT_TRUE(
        engine::math::ApproxEqual(h->transform().rotation(), engine::math::AngleAxis(-60, Vec3(0, 0, 1))));
    Steps(5);  // 0.1 s: half way
    EXPECT_TRUE(engine::math::ApproxEqual(h->transform().rotation(), engine::math::IdentityQuat()));
    // Five and six steps make 0.22 s. The extra step is needed because at exactly 0.2 s the move
    // has not yet ended.
    Steps(6);
    EXPECT_TRUE(
        engine::math::ApproxEqual(h->transform().rotation(), engine::math::AngleAxis(60, Vec3(0, 0, 1))));
    EXPECT_EQ(h->stateMove, StateMove::stop);

    // Each angle about its world axis: z first, then x, then y. The piece's turn plays no part.
    auto piece = engine::GameObject::Create("Piece");
    piece->transform().setRotation(engine::math::Euler(0, 45, 0));
    auto turned = Make<HammerControl>("HammerControl", {{"startValue", {30, 40, 50}}, {"timeStart", 1}},
                                      Vec3(0), false, &piece->transform());
    // CallStart alone applies the start angles, so no step is run and the clocks need not be
    // aligned.
    turned->CallStart();
    // A quaternion product applies its rightmost factor first. The 45 degrees of the piece are
    // absent here, so the hammer's world rotation is set regardless of its parent.
    const engine::math::Quat zxy = engine::math::AngleAxis(40, Vec3(0, 1, 0)) *
                                   engine::math::AngleAxis(30, Vec3(1, 0, 0)) *
                                   engine::math::AngleAxis(50, Vec3(0, 0, 1));
    EXPECT_TRUE(engine::math::ApproxEqual(turned->transform().rotation(), zxy));
}

TEST_F(MoveCycleTest, StoppedTimeStopsTheCycle) {
    auto m = Make<MoveingPlatform>("MoveingPlatform", {{"endValue", {10, 0, 0}}, {"timeStart", 0.09}});
    StartOnAStep(*m);
    Steps(2);
    const Vec3 at = m->transform().position();
    engine::Time::setTimeScale(0);
    // Frames are counted instead of steps because stopped time brings no physics step. Forty
    // frames last 0.5 s, far beyond the 0.09 s move, so a cycle on the unscaled clock would have
    // finished.
    Frames(40);
    EXPECT_EQ(m->transform().position(), at);
    EXPECT_EQ(m->stateMove, StateMove::move_start);
    engine::Time::setTimeScale(1);
    // Two steps before the stop and three after it make the five that a 0.09 s move takes.
    Steps(3);
    EXPECT_EQ(m->stateMove, StateMove::stop) << "the move picks up where it stood";
    ExpectNear(m->transform().position(), Vec3(10, 0, 0));
}

TEST_F(MoveCycleTest, ABallRestingOnAMovingPlatformIsCarriedAlong) {
    auto m = Make<MoveingPlatform>("MoveingPlatform", {{"endValue", {3, 0, 0}}, {"timeStart", 3}});
    auto ball = engine::GameObject::Create("Ball");
    // Half the box's thickness plus the radius, 0.25 + 0.5, puts the sphere just in contact with
    // the top face.
    ball->transform().setPosition({0, 0.75f, 0});
    ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
    Steps(25);  // settled
    StartOnAStep(*m);
    // The 150 steps are the whole 3 s move at 1 unit a second, so the ball is expected near 3 * 2
    // / 7 = 0.857.
    Steps(150);
    // Friction sets a sphere rolling as the surface moves under it: it keeps up with 2/7 of the
    // surface's speed (a platform that teleported would leave it where it lay).
    EXPECT_NEAR(ball->transform().position().x, 3.0f * 2.0f / 7.0f, 0.15f);
    EXPECT_NEAR(ball->transform().position().y, 0.75f, 0.1f) << "still on top";
}
