// Animators: events calling methods at their time, clips writing reflected fields (a collider's
// switch takes effect), states entered by Play, by triggers and by the end of a clip, scaled and
// unscaled time, and controller files that name what is wrong.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

using namespace engine;

namespace {

// The loading curtain's receiver of animation events.
class Curtain : public Behaviour {
  public:
    std::vector<std::pair<std::string, int>> calls;  // (method, frame)
    int counted = 0;
    void EndIn() { calls.push_back({"EndIn", Time::frameCount()}); }
    void Count(int n) {
        counted = n;
        calls.push_back({"Count", Time::frameCount()});
    }
};

// A value with a setter, animated by a clip.
class Lamp : public Behaviour {
  public:
    float glow() const { return glow_; }
    void setGlow(float g) {
        glow_ = g;
        ++writes;
    }
    int writes = 0;

  private:
    float glow_ = 0.0f;
};

class AnimatorTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        physics::RegisterComponents();
        Registry::Register<Curtain>("Curtain")
            .Method("EndIn", &Curtain::EndIn)
            .Method("Count", &Curtain::Count);
        Registry::Register<Lamp>("Lamp").Property("glow", &Lamp::glow, &Lamp::setGlow);
        Frame();  // frame 0; a Play now starts at clock 0, so frame n is n * 12.5 ms into the state
    }
    Ref<Animator> Make(const char* controller, Ref<Curtain>* curtain = nullptr) {
        auto g = GameObject::Create("Loading");
        auto c = g->AddComponent<Curtain>();
        if (curtain) *curtain = c;
        auto a = g->AddComponent<Animator>();
        a->setControllerName(controller);
        return a;
    }
    static std::vector<std::pair<std::string, int>> Calls(
        std::initializer_list<std::pair<std::string, int>> l) {
        return l;
    }
};

}  // namespace

TEST_F(AnimatorTest, EventsCallMethodsByNameAtTheirTimeAndTheClipEndLeadsOn) {
    Ref<Curtain> curtain;
    auto anim = Make("Animations/Curtain", &curtain);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_EQ(anim->ClipLength("init"), 0.5f);
    anim->Play("init", 0, 0.0f);
    RunTo(15);
    EXPECT_TRUE(curtain->calls.empty());
    RunTo(16);  // 0.2 s
    EXPECT_EQ(curtain->calls, Calls({{"EndIn", 16}}));
    RunTo(40);  // 0.5 s: the last event, then "outanim" begins where "init" ended
    EXPECT_EQ(curtain->calls, Calls({{"EndIn", 16}, {"Count", 40}}));
    EXPECT_EQ(curtain->counted, 3);
    EXPECT_EQ(anim->currentState(), "outanim");
    RunTo(59);
    EXPECT_EQ(anim->currentState(), "outanim");
    RunTo(60);
    EXPECT_EQ(anim->currentState(), "idle");

    // Play always starts from the beginning, even the state that is playing.
    anim->Play("init");
    RunTo(70);
    anim->Play("init");
    RunTo(85);
    EXPECT_EQ(curtain->calls.size(), 2u);
    RunTo(86);
    EXPECT_EQ(curtain->calls.back(), std::make_pair(std::string("EndIn"), 86));
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsOnceEachCycle) {
    auto a = Make("Animations/Blink");
    Ref<Curtain> curtain = a->GetComponent<Curtain>();
    RunTo(48);  // 0.1 s, then every 0.25 s
    EXPECT_EQ(curtain->calls, Calls({{"EndIn", 8}, {"EndIn", 28}, {"EndIn", 48}}));
}

TEST_F(AnimatorTest, TriggersChangeStatesAndAreConsumedByTheTransition) {
    auto anim = Make("Animations/Curtain");
    anim->SetTrigger("run");
    EXPECT_TRUE(anim->IsTriggerSet("run"));
    Frame();
    EXPECT_EQ(anim->currentState(), "run");
    EXPECT_FALSE(anim->IsTriggerSet("run"));
    EXPECT_EQ(anim->stateTime(), 0.0f);

    // From any state.
    anim->SetTrigger("close");
    Frame();
    EXPECT_EQ(anim->currentState(), "init");

    // A trigger no transition of the current state takes waits for one that does.
    anim->SetTrigger("run");
    Frames(10);
    EXPECT_EQ(anim->currentState(), "init");
    EXPECT_TRUE(anim->IsTriggerSet("run"));
    int entered = frame() - 10;
    RunTo(entered + 40 + 20);
    EXPECT_EQ(anim->currentState(), "idle");
    Frame();
    EXPECT_EQ(anim->currentState(), "run");

    // Unknown names are reported and change nothing.
    anim->SetTrigger("jump");
    anim->Play("fly");
    EXPECT_TRUE(log_.ContainsSubstring("no trigger 'jump'"));
    EXPECT_TRUE(log_.ContainsSubstring("no state 'fly'"));
    EXPECT_EQ(anim->currentState(), "run");
    EXPECT_FALSE(anim->IsTriggerSet("jump"));
}

TEST_F(AnimatorTest, AClipSwitchingAColliderOffTakesItOutOfThePhysicsWorld) {
    auto gate = GameObject::Create("Gate");
    auto lamp = gate->AddComponent<Lamp>();
    auto bar = GameObject::Create("Bar", &gate->transform());
    bar->transform().setLocalPosition({0, 0, 5});
    auto collider = bar->AddComponent<BoxCollider>();
    auto anim = gate->AddComponent<Animator>();
    anim->setControllerName("Animations/Gate");
    auto blocked = [] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f); };

    Frame();
    EXPECT_TRUE(collider->enabled());
    EXPECT_TRUE(blocked());
    RunTo(19);
    EXPECT_TRUE(collider->enabled());
    RunTo(20);  // 0.25 s: the step key switches it off
    EXPECT_FALSE(collider->enabled());
    EXPECT_FALSE(collider->isLive());
    EXPECT_FALSE(blocked());
    // The transform and a behaviour's property follow their curves; the property's setter runs.
    EXPECT_NEAR(bar->transform().localScale().y, 1.5f, 1e-5f);
    EXPECT_NEAR(lamp->glow(), 1.0f, 1e-5f);
    EXPECT_EQ(lamp->writes, 20);  // one write per frame, frames 1 to 20
    RunTo(60);                    // past the end, the clip holds its last values
    EXPECT_NEAR(bar->transform().localScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(lamp->glow(), 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTimeStands) {
    Ref<Curtain> paused, scaled;
    auto a = Make("Animations/Curtain", &paused);
    auto b = Make("Animations/Curtain", &scaled);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    a->Play("init");
    b->Play("init");
    Time::setTimeScale(0.0f);
    Frames(40);
    Time::setTimeScale(1.0f);
    EXPECT_EQ(paused->calls.size(), 2u);
    EXPECT_TRUE(scaled->calls.empty());
    EXPECT_EQ(a->currentState(), "outanim");
    EXPECT_EQ(b->currentState(), "init");
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOnStartsItsDefaultState) {
    auto anim = Make("Animations/Curtain");
    anim->SetTrigger("close");
    Frame();
    EXPECT_EQ(anim->currentState(), "init");
    anim->setEnabled(false);
    EXPECT_EQ(anim->currentState(), "");
    anim->Play("init");  // off: reported, nothing happens
    EXPECT_TRUE(log_.ContainsSubstring("is not active"));
    anim->setEnabled(true);
    EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimatorTest, BadControllersNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* content;
        const char* where;
    };
    for (
        const Case& c : {
            Case{R"({"states": []})", "/states: a controller needs"},
            Case{R"({"states": [{"name": "a", "next": "b"}]})", "/states/0/next: no state 'b'"},
            Case{R"({"states": [{"name": "a"}, {"name": "a"}]})", "/states/1/name: a second state 'a'"},
            Case{R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "trigger": "t", "to": "z"}]})",
                 "/transitions/0/to: no state 'z'"},
            Case{
                R"({"states": [{"name": "a", "clip": {"curves": [{"component": "Nope", "field": "x", "keys": []}]}}]})",
                "/states/0/clip/curves/0/component: unknown component type 'Nope'"},
            Case{
                R"({"states": [{"name": "a", "clip": {"curves": [{"component": "Lamp", "field": "dim", "keys": []}]}}]})",
                "/states/0/clip/curves/0/field: unknown field 'dim' of Lamp"},
            Case{
                R"({"states": [{"name": "a", "clip": {"curves": [{"component": "Animator", "field": "state", "keys": []}]}}]})",
                "is read-only"},
            Case{
                R"({"states": [{"name": "a", "clip": {"curves": [{"component": "Transform", "field": "localScale", "keys": []}]}}]})",
                "name one element"},
            Case{
                R"({"states": [{"name": "a", "clip": {"length": 0.5, "events": [{"time": 1, "method": "EndIn"}]}}]})",
                "after the clip's end"},
            Case{R"({"states": [{"name": "a", "speed": "fast"}]})", "/states/0/speed"},
            Case{R"({"state": []})", "unknown member 'state'"},
        }) {
        std::string error = AssetError<AnimatorController>("Animations/Bad", ".controller.json", c.content);
        EXPECT_NE(error.find("Animations/Bad.controller.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.content << "\n" << error;
    }
}
