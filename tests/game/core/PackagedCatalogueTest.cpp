// The packaged catalogues and meta values: what the game relies on of the content.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataProcessRewardMananger.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/FreeCoinDataManager.h"
#include "game/core/RemoteConfigController.h"
#include "tests/game/GameFixture.h"

namespace {

using game::Currency;

// The tests read the managers' fields as the Records prefab fills them and call no Init
// themselves. What they check is therefore the packaged content: ids, prices, and whether the
// paths named in the catalogues load.
class PackagedCatalogueTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        records_ = engine::Instantiate(engine::Resources::Load("Prefabs/Records"));
    }
    template <class M>
    M& Manager() {
        // The result is dereferenced at once, so M must be a component somewhere in the prefab's
        // tree.
        return *records_->GetComponentInChildren<M>();
    }
    engine::Ref<engine::GameObject> records_;
};

TEST_F(PackagedCatalogueTest, EveryBallHasItsFiveTemplatesAndBallZeroComesFirst) {
    const auto& balls = Manager<game::DataBallManager>().baseBalls;
    ASSERT_FALSE(balls.empty());
    EXPECT_EQ(balls.front().id, 0);
    EXPECT_EQ(balls.front().currency, Currency::coin);
    std::set<int> ids;
    std::set<Currency> kinds;
    for (const game::BaseBall& b : balls) {
        SCOPED_TRACE(b.namePath);
        // insert reports false in second when the id is already in the set, which catches a
        // duplicate at the ball that repeats it.
        EXPECT_TRUE(ids.insert(b.id).second) << "ids are unique";
        kinds.insert(b.currency);
        for (const char* part : {"Ball", "Ball-UI", "Body_5", "Core_5", "Tire_5"}) {
            // For a ball whose namePath is "X", the five paths run from "Ball/X/Ball" to
            // "Ball/X/Tire_5".
            const std::string path = "Ball/" + b.namePath + "/" + part;
            auto made = engine::Instantiate(engine::Resources::Load(path));
            ASSERT_TRUE(made) << path;
            EXPECT_EQ(made->name, part);
            auto renderers = made->GetComponentsInChildren<engine::MeshRenderer>();
            // rfind with position 0 tests for a prefix. "Ball" and "Ball-UI" match and need three
            // renderers; "Body_5", "Core_5" and "Tire_5" do not match and need one.
            EXPECT_EQ(renderers.size(), std::string(part).rfind("Ball", 0) == 0 ? 3u : 1u);
            for (const auto& r : renderers) EXPECT_TRUE(r->sharedMaterial()) << "a coloured primitive";
        }
        const bool priced = b.currency == Currency::coin || b.currency == Currency::ads;
        // This reads as an implication: a ball sold for coins or ads needs a positive value,
        // unless it is ball 0. For the other currencies the value is not checked.
        EXPECT_TRUE(!priced || b.id == 0 || b.value > 0) << "a price to pay";
    }
    // Equality works both ways: each of the four currencies is used by some ball, and no ball uses
    // a fifth.
    EXPECT_EQ(kinds, (std::set<Currency>{Currency::coin, Currency::ads, Currency::iap, Currency::limit}));
    EXPECT_TRUE(ids.count(36)) << "the seasonal event's ball";
}

TEST_F(PackagedCatalogueTest, WorldsAndMiniMapSkiesAreNumberedByTheirPositions) {
    const auto& manager = Manager<game::DataWorldmapManager>();
    ASSERT_GE(manager.baseWorldmaps.size(), 6u);
    // A path that loads nothing gives false here, so one expectation covers both a missing
    // material and a wrong shader.
    auto isSky = [](const std::string& path) {
        auto sky = engine::Resources::Load<engine::Material>(path);
        return sky && sky->shader() == engine::Material::kSkyShader;
    };
    std::set<Currency> kinds;
    for (size_t i = 0; i < manager.baseWorldmaps.size(); ++i) {
        const game::BaseWorldmap& w = manager.baseWorldmaps[i];
        // Ids equal to positions let a world be reached by index; inserting one in the middle
        // means renumbering those after it.
        EXPECT_EQ(w.id, static_cast<int>(i));
        EXPECT_TRUE(isSky(w.materialSkyBox)) << w.materialSkyBox;
        kinds.insert(w.currency);
    }
    EXPECT_TRUE(kinds.count(Currency::coin) && kinds.count(Currency::ads));
    ASSERT_FALSE(manager.miniWorlmaps.empty());
    for (size_t i = 0; i < manager.miniWorlmaps.size(); ++i) {
        EXPECT_EQ(manager.miniWorlmaps[i].id, static_cast<int>(i));
        EXPECT_TRUE(isSky(manager.miniWorlmaps[i].materialSkybox)) << manager.miniWorlmaps[i].materialSkybox;
    }
}

TEST_F(PackagedCatalogueTest, TheRewardTrackAndTheLadderHoldWhatTheScreensExpect) {
    const auto& track = Manager<game::DataProcessRewardMananger>();
    // Target i belongs to reward i. The loop below indexes both lists by the rewards' size, so a
    // difference in length has to stop the test here.
    ASSERT_EQ(track.levelTarget.size(), track.rewards.size());
    ASSERT_FALSE(track.levelTarget.empty());
    std::set<int> balls, worlds;
    for (const auto& b : Manager<game::DataBallManager>().baseBalls) balls.insert(b.id);
    for (const auto& w : Manager<game::DataWorldmapManager>().baseWorldmaps) worlds.insert(w.id);
    for (size_t i = 0; i < track.rewards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(track.levelTarget[i], 0);
        const game::Reward& r = track.rewards[i];
        EXPECT_GT(r.value, 0);
        // For a ball or world reward the value is a catalogue id, and for other types it only has
        // to be positive. As the check above applies to every reward, id 0 cannot be given as one.
        const int id = static_cast<int>(r.value);
        EXPECT_TRUE(r.rewardType != game::RewardType::ball || balls.count(id)) << "a catalogue ball";
        EXPECT_TRUE(r.rewardType != game::RewardType::world_map || worlds.count(id)) << "a catalogue world";
    }
    EXPECT_EQ(Manager<game::FreeCoinDataManager>().Value().size(), 3u);

    // The wheel's scene settings read as a record.
    auto& remote = Manager<game::RemoteConfigController>();
    EXPECT_EQ(remote.Spin_config(), R"({"CountFree":3,"IsDonut":true})");
}

}  // namespace
