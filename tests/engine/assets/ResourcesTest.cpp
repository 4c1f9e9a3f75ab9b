/*
 * Checks how assets are found, cached and released. Synchronous loads return shared handles from a
 * cache, and an unused asset stays there until UnloadUnusedAssets drops it; asynchronous loads
 * deliver on a later frame and report failure on the request instead of throwing. The last tests
 * build temporary folders and point the roots at them, so they must undo what the fixture does not
 * restore.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/TextAsset.h"

using namespace engine;
using namespace assets_test;

namespace {

class ResourcesTest : public AssetsTest {};

TEST_F(ResourcesTest, TemplatesAreParsedOnceAndUnloadedWhenNothingHoldsThem) {
    TemplateHandle a = Resources::Load("Prefabs/Coin");
    EXPECT_EQ(Resources::Load("Prefabs/Coin"), a);
    EXPECT_EQ(a->name(), "Coin");
    EXPECT_EQ(a->file(), TestContent() + "/Prefabs/Coin.json");
    auto text = Resources::Load<TextAsset>("Text/Notes");
    EXPECT_EQ(Resources::cachedCount(), 2u);

    // Held outside the cache: kept. Instances do not hold their template.
    Ref<GameObject> course = Instantiate(Resources::Load("Level/Course"));
    // With this handle gone, only Coin is still held, through a. The cache has three entries, so
    // the next call drops two and leaves one.
    text.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2u);  // the course and the text
    // Getting the same handle back shows that Coin stayed cached and was not parsed again.
    EXPECT_EQ(Resources::Load("Prefabs/Coin"), a);
    a.reset();
    // A template field loads lazily and then holds its template.
    Probe& probe = *course->GetComponent<Probe>();
    // Coin went unheld when a was reset. The count of 1 also shows that the probe's prefab field
    // holds nothing before its first Load.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_TRUE(probe.prefab.Load());
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
    // Destroying the instance releases the template its field held, but only once the frame has
    // run. The probe reference must not be used after that.
    Object::Destroy(course);
    Frame();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::cachedCount(), 0u);
}

TEST_F(ResourcesTest, TextAssetsReadTxtXmlOrJson) {
    auto notes = Resources::Load<TextAsset>("Text/Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->name(), "Notes");
    EXPECT_EQ(notes->text(), "line one\nline two\n");
    // A .json file is text too, read as it is.
    auto coin = Resources::Load<TextAsset>("Prefabs/Coin");
    ASSERT_TRUE(coin);
    EXPECT_THAT(coin->text(), ::testing::HasSubstr("\"Collectable\""));
    // A missing text asset gives null, so callers have to test the handle before using it.
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Missing"), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteOnTheNextFramesServiceResults) {
    // Uses up frame 0, so the requests below are made after it and their results land on frame 1,
    // as the callback's text expects.
    Frame();
    std::vector<std::string> order;
    auto ok = Resources::LoadAsync("Prefabs/Coin");
    auto missing = Resources::LoadAsync("Prefabs/Nothing");
    auto text = Resources::LoadAsync<TextAsset>("Text/Notes");
    Ref<GameObject> owner = GameObject::Create("Owner");
    ok->OnCompleted(
        Action(owner, [&] { order.push_back("coin at frame " + std::to_string(Time::frameCount())); }));
    EXPECT_FALSE(ok->isDone());
    EXPECT_EQ(ok->progress(), 0.0f);
    EXPECT_EQ(ok->asset(), nullptr);
    EXPECT_EQ(Resources::cachedCount(), 0u);  // nothing read within the call

    Frame();
    EXPECT_TRUE(ok->isDone());
    EXPECT_EQ(ok->progress(), 1.0f);
    ASSERT_TRUE(ok->asset());
    // The finished request has filled the cache: a synchronous load returns the same handle.
    EXPECT_EQ(ok->asset(), Resources::Load("Prefabs/Coin"));
    EXPECT_TRUE(ok->error().empty());
    EXPECT_THAT(order, ::testing::ElementsAre("coin at frame 1"));

    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    EXPECT_THAT(missing->error(), ::testing::StartsWith("no asset at "));

    ASSERT_TRUE(text->Get<TextAsset>());
    EXPECT_EQ(text->Get<TextAsset>()->name(), "Notes");
    // A text result is reached only through the typed Get, so a null asset() with an empty error
    // does not mean that the load failed.
    EXPECT_EQ(text->asset(), nullptr);  // not a template
}

// What the build makes lives in a second root, searched after the content folder whatever it is.
TEST_F(ResourcesTest, TheGeneratedRootIsSearchedAfterTheContentRoot) {
    // The process id keeps test processes running side by side out of each other's folder.
    const auto made =
        std::filesystem::temp_directory_path() / ("skyroll_assets_made_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made / "Text");
    std::ofstream(made / "Text" / "Made.txt") << "made";
    // Has the same asset path as the content folder's Notes, to show which root is searched first.
    std::ofstream(made / "Text" / "Notes.txt") << "shadowed";
    Resources::SetGeneratedRoot(made.string());
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Made")->text(), "made");
    EXPECT_NE(Resources::Load<TextAsset>("Text/Notes")->text(), "shadowed") << "the content folder wins";
    Resources::SetRoot((made / "elsewhere").string());
    EXPECT_TRUE(Resources::Exists(typeid(TextAsset), "Text/Made")) << "also under another content folder";
    // From the content root made/elsewhere this path would lead to made/Text/Made.txt, which
    // exists. The false result therefore comes from refusing to leave the root, not from a missing
    // file.
    EXPECT_FALSE(Resources::Exists(typeid(TextAsset), "../Text/Made")) << "paths stay inside the roots";
    // AssetsTest::TearDown sets the content root back but does not touch this one, so the test
    // resets it before deleting the folder.
    Resources::SetGeneratedRoot("");
    EXPECT_FALSE(Resources::Exists(typeid(TextAsset), "Text/Made"));
    std::filesystem::remove_all(made);
}

TEST_F(ResourcesTest, AsyncLoadOfAMalformedTemplateCompletesWithTheError) {
    auto malformedRoot =
        std::filesystem::temp_directory_path() / ("skyroll_assets_async_" + std::to_string(::getpid()));
    std::filesystem::create_directories(malformedRoot);
    // The text stops after the colon, so the file is found but cannot be parsed.
    std::ofstream(malformedRoot / "Broken.json") << "{\"name\": ";
    Resources::SetRoot(malformedRoot.string());
    auto req = Resources::LoadAsync("Broken");
    Frame();
    EXPECT_TRUE(req->isDone());
    EXPECT_EQ(req->asset(), nullptr);
    EXPECT_THAT(req->error(),
                ::testing::StartsWith((malformedRoot / "Broken.json").generic_string() + ": malformed JSON"));
    // The same file loaded synchronously throws, so the earlier failure was not cached as a usable
    // result.
    EXPECT_THROW(Resources::Load("Broken"), TemplateError);
    std::filesystem::remove_all(malformedRoot);
}

}  // namespace
