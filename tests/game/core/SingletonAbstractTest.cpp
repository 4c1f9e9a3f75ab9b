/*
 * Checks how singleton components claim, keep and give up their class's one instance. Components
 * are made on live objects, so they wake and try to register before the creating call returns.
 * Destruction has two stages: Destroy makes references read as false at once, and the end-of-frame
 * step then runs the release that empties the slot. Much of what is checked depends on which stage
 * a test has reached. The registered instance outlives a single object, so the runtime is reset
 * before and after each test.
 */
#include "game/core/SingletonAbstract.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/DontDestroySingletonAbstract.h"
#include "tests/support/CallbackFailures.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Runtime;

class SceneManager : public game::SingletonAbstract<SceneManager> {
  public:
    void LateAwake() override {
        ++lateAwakes;
        // Compared inside the hook, so it is true only if registration comes before LateAwake.
        sawSelf = Instance().get() == this;
    }
    void LateStart() override {}
    int lateAwakes = 0;
    bool sawSelf = false;
};

// A second class on the same template, to show that the slot is held per class.
class OtherManager : public game::SingletonAbstract<OtherManager> {
  public:
    void LateAwake() override {}
    void LateStart() override {}
};

class KeptManager : public game::DontDestroySingletonAbstract<KeptManager> {
  public:
    void LateAwake() override { ++lateAwakes; }
    void LateStart() override {}
    // Looks at the flags right after the base's release, before the memory goes.
    void OnDestroy() override {
        DontDestroySingletonAbstract::OnDestroy();
        // Calling an empty std::function throws, and not every instance has a callback set.
        if (onDestroyed) onDestroyed(*this);
    }
    int lateAwakes = 0;
    std::function<void(KeptManager&)> onDestroyed;
};

// Both start at the opposite of what the test expects, so a callback that never runs fails it.
// They live outside the component because they are read after it is gone.
bool quittingSeen = false;
bool initializedSeen = true;

class Passenger : public engine::Behaviour {};

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override {
        ExpectCallbackFailures();
        Runtime::Get().Reset();
    }
    // The object is active, so the component has already woken on return. For a persistent copy
    // that destroys itself, the returned reference is already false.
    template <class T>
    static Ref<T> Make(const char* name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
    static void EndOfFrame() { Runtime::Get().RunDestruction(); }
};

TEST_F(SingletonTest, FirstCreatedRegistersAndALaterCopyIsIgnored) {
    auto first = Make<SceneManager>("A");
    auto second = Make<SceneManager>("B");
    EXPECT_EQ(SceneManager::Instance(), first);
    EXPECT_EQ(first->lateAwakes, 1);
    EXPECT_TRUE(first->sawSelf);
    EXPECT_EQ(second->lateAwakes, 0);

    Ref<GameObject> secondObject(&second->gameObject());
    EndOfFrame();
    EXPECT_TRUE(second) << "a scene copy stays as a plain component";
    EXPECT_TRUE(secondObject);

    // Releasing an unregistered copy must leave the slot alone, so the release has to depend on
    // who holds it.
    engine::Object::Destroy(secondObject);
    EndOfFrame();
    EXPECT_EQ(SceneManager::Instance(), first);
}

TEST_F(SingletonTest, DestroyingTheRegisteredOneClearsInstanceAndANewCopyRegisters) {
    auto first = Make<SceneManager>("A");
    first->SetIsInitialized(true);
    engine::Object::Destroy(&first->gameObject());
    EXPECT_FALSE(SceneManager::Instance()) << "absent from the moment it is destroyed";
    EndOfFrame();
    EXPECT_TRUE(SceneManager::Instance().empty());

    auto next = Make<SceneManager>("B");
    EXPECT_EQ(SceneManager::Instance(), next);
    EXPECT_EQ(next->lateAwakes, 1);
}

TEST_F(SingletonTest, ACopyMadeInTheFrameTheRegisteredOneDiesKeepsItsPlace) {
    auto first = Make<SceneManager>("A");
    // No end of frame yet: the old one's release is still pending when the new one registers.
    engine::Object::Destroy(&first->gameObject());
    auto next = Make<SceneManager>("B");
    EXPECT_EQ(SceneManager::Instance(), next);
    EndOfFrame();  // the old one's release must not clear the new registration
    EXPECT_EQ(SceneManager::Instance(), next);
}

TEST_F(SingletonTest, EachManagerClassHasItsOwnInstance) {
    auto scene = Make<SceneManager>("A");
    EXPECT_TRUE(OtherManager::Instance().empty());
    auto other = Make<OtherManager>("B");
    EXPECT_EQ(SceneManager::Instance(), scene);
    EXPECT_EQ(OtherManager::Instance(), other);
}

TEST_F(SingletonTest, AnInactiveObjectRegistersWhenItFirstWakes) {
    auto holder = GameObject::CreateInactive("A");
    auto manager = holder->AddComponent<SceneManager>();
    EXPECT_TRUE(SceneManager::Instance().empty());
    holder->SetActive(true);
    EXPECT_EQ(SceneManager::Instance(), manager);
}

TEST_F(SingletonTest, ResetForgetsAnInstanceThatNeverWoke) {
    auto holder = GameObject::CreateInactive("A");
    // Set by hand, since the inactive object never wakes to register itself.
    SceneManager::SetInstance(holder->AddComponent<SceneManager>());
    Runtime::Get().Reset();
    EXPECT_TRUE(SceneManager::Instance().empty());
}

TEST_F(SingletonTest, PersistentSingletonSurvivesLoadsAndLaterCopiesDestroyThemselves) {
    auto first = Make<KeptManager>("Audio");
    EXPECT_EQ(KeptManager::Instance(), first);
    // Persistence is checked by the scene that owns the object; no load is run.
    EXPECT_EQ(first->gameObject().scene(), &Runtime::Get().keptScene());
    EXPECT_EQ(first->lateAwakes, 1);

    // Built step by step to keep references to the object and its passenger. The passenger goes on
    // first, because adding the second manager destroys the object.
    auto copyObject = GameObject::Create("Audio copy");
    auto passenger = copyObject->AddComponent<Passenger>();
    auto copy = copyObject->AddComponent<KeptManager>();
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copyObject) << "the whole object goes, not only the component";
    EXPECT_FALSE(passenger);
    EndOfFrame();
    EXPECT_EQ(KeptManager::Instance(), first);
    EXPECT_EQ(first->lateAwakes, 1);
    // The copy's destruction must not mark the registered one as quitting.
    EXPECT_FALSE(first->IsQuitting());
}

TEST_F(SingletonTest, DestroyedPersistentSingletonIsQuittingAndReleasesInstance) {
    auto first = Make<KeptManager>("Audio");
    first->SetIsInitialized(true);
    // Runs inside EndOfFrame, while the component can still be read.
    first->onDestroyed = [](KeptManager& m) {
        quittingSeen = m.IsQuitting();
        initializedSeen = m.IsInitialized();
    };
    engine::Object::Destroy(&first->gameObject());
    EndOfFrame();
    EXPECT_TRUE(quittingSeen);
    EXPECT_FALSE(initializedSeen);
    EXPECT_TRUE(KeptManager::Instance().empty());

    auto next = Make<KeptManager>("Audio");
    EXPECT_EQ(KeptManager::Instance(), next);
    EXPECT_EQ(next->lateAwakes, 1);
}

}  // namespace
