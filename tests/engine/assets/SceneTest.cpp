/*
 * Checks scene changes by build index: immediate loads, asynchronous loads and loads requested by
 * a script in the middle of a frame. Outside a frame LoadScene switches at once; inside one the
 * switch waits until the calling code has finished. A load that fails must leave the active scene
 * and its objects as they were. The components write their Awake and OnDestroy calls to a shared
 * journal, which is how the tests compare the order of teardown and wake-up.
 */
#include <gmock/gmock.h>

#include "AssetsFixture.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

using namespace engine;
using namespace assets_test;
using ::testing::ElementsAre;

namespace {

class SceneTest : public AssetsTest {};

TEST_F(SceneTest, LoadSceneBuildsTheSceneFromTheBuildList) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    Ref<GameObject> level = GameObject::Find("Level");
    ASSERT_TRUE(level);
    // Scene roots name each other through the scene level ("../Keeper").
    EXPECT_EQ(level->GetComponent<Probe>()->target, GameObject::Find("Keeper"));
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    // The list has four entries, so valid indices are 0 to 3 and 4 is the first outside it. An
    // index off the list and a listed scene without a file raise different exception types.
    EXPECT_THROW(SceneManager::LoadScene(4), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene(2), TemplateError);  // listed, but no file
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(GameObject::Find("Level"));
}

TEST_F(SceneTest, AsyncLoadKeepsKeptObjectsAndDestroysTheRest) {
    SceneManager::LoadScene(0);
    Frame();
    Ref<GameObject> keeper = GameObject::Find("Keeper");
    Ref<GameObject> level = GameObject::Find("Level");
    DontDestroyOnLoad(keeper);
    // Drops the entries of the first scene's own loading, so the comparison below sees the switch
    // alone.
    Journal().clear();

    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");

    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    // The reference held here turns false when its object is destroyed, while the one to the kept
    // object stays valid across the switch.
    EXPECT_FALSE(level);
    EXPECT_TRUE(keeper);
    EXPECT_TRUE(GameObject::Find("Keeper"));  // kept objects stay findable
    EXPECT_TRUE(GameObject::Find("Pickup"));
    EXPECT_TRUE(GameObject::Find("Camera"));
    EXPECT_EQ(SceneManager::activeSceneSettings()["sky"], "Skies/Night");
    // The old scene's objects went first, then the new scene woke.
    EXPECT_THAT(Journal(), ElementsAre("OnDestroy Probe Level", "Awake Marker Pickup", "Awake Probe Pickup",
                                       "Awake Marker Body"));
    // The old scene is gone from the runtime's list, even though an object from it lives on.
    EXPECT_EQ(Runtime::Get().scenes().size(), 1u);
    EXPECT_EQ(Runtime::failures(), 0u);
}

TEST_F(SceneTest, ActivationWaitsForAllowSceneActivation) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync(1);
    // Has to be cleared before the next frame, which would otherwise activate the scene.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FALSE(op->isDone());
    // Progress stops at 0.9 for as long as activation is held back, so code waiting for 1.0 before
    // allowing activation would wait forever.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneTest, AFailedAsyncLoadReportsAndKeepsTheScene) {
    SceneManager::LoadScene(0);
    // Starts before the requests so that both error messages are counted.
    log::Capture capture;
    // Index 2 is listed without a file and index 7 is past the end of the list. Neither call
    // throws as LoadScene would; the operation finishes on the next frame with isDone true, so a
    // caller must read error() to tell failure from success.
    auto missing = SceneManager::LoadSceneAsync(2);
    auto outside = SceneManager::LoadSceneAsync(7);
    Frame();
    EXPECT_TRUE(missing->isDone());
    EXPECT_THAT(missing->error(),
                ::testing::HasSubstr("Scenes/Missing.json: no scene file for build index 2"));
    EXPECT_TRUE(outside->isDone());
    EXPECT_EQ(outside->error(), "no scene at build index 7 (4 in the build list)");
    EXPECT_EQ(capture.CountAtLeast(spdlog::level::err), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(GameObject::Find("Level"));
}

TEST_F(SceneTest, ABadSceneListsAllItsErrorsInOneReportAndChangesNothing) {
    SceneManager::LoadScene(0);
    // The three faults sit on three different objects, and one exception carries them all, so
    // loading does not stop at the first. Their order is left open.
    try {
        SceneManager::LoadScene(3);
        FAIL() << "a bad scene loaded";
    } catch (const TemplateError& e) {
        std::vector<std::string> texts;
        for (const TemplateIssue& i : e.issues()) texts.push_back(i.pointer + ": " + i.message);
        EXPECT_THAT(texts, ::testing::UnorderedElementsAre(
                               "/objects/0/components/0/type: unknown component 'Nope'",
                               ::testing::StartsWith("/objects/1/components/0/fields/count: expected"),
                               "/objects/2/components/0/fields/target: missing reference: no object "
                               "'../Nowhere'"));
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
    EXPECT_TRUE(GameObject::Find("Level"));
    // No object from the bad scene was left behind half built.
    EXPECT_FALSE(GameObject::Find("Mistyped"));
    EXPECT_EQ(Runtime::Get().scenes().size(), 1u);
}

// Loads scene 1 from the callback it is told to, then notes which scene is active and that its
// own memory is still there.
class Loader : public Behaviour {
  public:
    std::string from;
    void Update() override {
        if (from == "Update") Load();
    }
    // The journal line is written after LoadScene returns and reads the member from, so it needs
    // this object to be still alive and shows which scene is active at that moment.
    void Load() {
        SceneManager::LoadScene(1);
        Journal().push_back(from + " goes on in " + SceneManager::GetActiveScene().name());
    }
    // Resumes one frame after it was started, so the load is requested in the middle of a later
    // frame.
    Routine LoadLater() {
        co_await NextFrame();
        Load();
    }
};

TEST_F(SceneTest, LoadSceneInsideAFrameWaitsForThatFramesSceneActivation) {
    for (const char* from : {"Update", "Invoke", "Routine"}) {
        SCOPED_TRACE(from);
        // Each row needs a fresh runtime and an empty journal, since the row before it ended in
        // the second scene.
        Restart();
        // Invoke and StartCoroutine are given these functions by name below, so the registered
        // strings must match theirs.
        Registry::Register<Loader>("Loader")
            .Method("Load", &Loader::Load)
            .Routine("LoadLater", &Loader::LoadLater);
        SceneManager::LoadScene(0);
        auto loader = GameObject::Create("Loader")->AddComponent<Loader>();
        loader->from = from;
        if (std::string(from) == "Invoke") loader->Invoke("Load", 0.0f);
        if (std::string(from) == "Routine") loader->StartCoroutine("LoadLater");
        // Cleared after the setup, so only what the frame does is compared.
        Journal().clear();
        Frame();
        // The coroutine waits for the next frame before loading, so this row needs one frame more
        // than the others.
        if (std::string(from) == "Routine") Frame();
        // The first entry proves that the caller ran on while First was still active; teardown and
        // wake-up follow. Keeper is destroyed here because nothing marked it to be kept, and the
        // loader leaves no entry of its own since it logs nothing on destruction.
        EXPECT_THAT(Journal(), ElementsAre(std::string(from) + " goes on in First", "OnDestroy Probe Keeper",
                                           "OnDestroy Probe Level", "Awake Marker Pickup",
                                           "Awake Probe Pickup", "Awake Marker Body"));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
        EXPECT_FALSE(loader);
        EXPECT_EQ(Runtime::Get().scenes().size(), 1u);
    }
}

}  // namespace
