// Every packaged course piece: its anchors are set, below its root, named as the game looks them
// up, and the start and end anchors face the piece's own +Z (the push at Play and the snow assume
// courses run along it); every element it lists is part of it. Its pickups are triggers the ball's
// handler recognises, and its start lies away from its gate (the progress bar needs a way to go).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "game/core/CoinObject.h"
#include "game/core/KeyObjectControl.h"
#include "game/core/LevelMapControl.h"
#include "game/core/MiniLevel.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/HammerControl.h"
#include "game/play/MoveingPlatform.h"
#include "game/play/PlatformBalance.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PlatformTemporary.h"
#include "game/play/PortalEnviroment.h"
#include "game/play/RollingBallSpawner.h"
#include "game/play/Trampoline.h"
#include "tests/game/GameFixture.h"
#include "tests/game/content/PackagedLevels.h"

namespace fs = std::filesystem;
using engine::Ref;
using engine::Transform;

namespace {

// The anchors and lists that both kinds of piece hold.
template <class P>
void CheckPiece(const P& piece, const Ref<Transform>& miniMap, const auto& portals) {
    const Transform& root = piece.transform();
    const engine::math::Vec3 ahead = root.forward();
    struct Anchor {
        const char* field;
        const Ref<Transform>& at;
        std::vector<std::string> names;  // empty: any name
        bool faces;
    };
    for (const Anchor& a : {Anchor{"posStart", piece.posStart, {"Level Start", "Level Start Old"}, true},
                            Anchor{"posEnd", piece.posEnd, {"Level Finish"}, true},
                            Anchor{"posPosEndCheckPoint", piece.posPosEndCheckPoint, {}, false}}) {
        SCOPED_TRACE(a.field);
        ASSERT_TRUE(a.at) << "not set";
        EXPECT_TRUE(a.at->IsChildOf(root) && a.at.get() != &root) << "not below the root";
        if (!a.names.empty()) {
            EXPECT_NE(std::find(a.names.begin(), a.names.end(), a.at->gameObject().name), a.names.end())
                << "named " << a.at->gameObject().name;
        }
        if (a.faces) {
            EXPECT_GT(glm::dot(a.at->forward(), ahead), 0.9999f) << "does not face the piece's +Z";
        }
    }
    if (miniMap) {
        EXPECT_TRUE(miniMap->IsChildOf(root)) << "posMiniMap not below the root";
    }

    auto below = [&](const char* list, const auto& entries) {
        if (!entries) return;
        for (const auto& e : *entries) {
            ASSERT_TRUE(e) << list << " holds a missing entry";
            EXPECT_TRUE(e->transform().IsChildOf(root)) << list << ": " << e->gameObject().name;
        }
    };
    below("destroyFollowVelocities", piece.destroyFollowVelocities);
    below("objectCheckPoints", piece.objectCheckPoints);
    below("hammerControls", piece.hammerControls);
    below("moveingPlatforms", piece.moveingPlatforms);
    below("platformHinges", piece.platformHinges);
    below("platformBalances", piece.platformBalances);
    below("rollingBallSpawners", piece.rollingBallSpawners);
    below("bulletBallSpawner2s", piece.bulletBallSpawner2s);
    below("trampolines", piece.trampolines);
    below("platformTemporaries", piece.platformTemporaries);
    below("portals", portals);
}

// A pickup's trigger: on its own object, which carries one of `tags` and the trigger layer.
void CheckTrigger(const engine::GameObject& g, const Ref<engine::Collider>& col,
                  std::vector<std::string> tags) {
    SCOPED_TRACE(g.name);
    EXPECT_NE(std::find(tags.begin(), tags.end(), g.tag), tags.end()) << "tagged " << g.tag;
    EXPECT_EQ(static_cast<int>(g.layer), engine::LayerMask::NameToLayer("Trigger"));
    ASSERT_TRUE(col);
    EXPECT_TRUE(col->isTrigger());
    EXPECT_EQ(&col->gameObject(), &g);
}

void CheckPickups(const engine::GameObject& root) {
    for (const auto& coin : root.GetComponentsInChildren<game::CoinObject>(true)) {
        CheckTrigger(coin->gameObject(), coin->col, {"Collectable", "banana"});
        // The flying part is the coin's own root, so it leaves the piece when taken.
        EXPECT_EQ(coin->parent.get(), &coin->transform());
        EXPECT_TRUE(coin->objCoin);
    }
    for (const auto& key : root.GetComponentsInChildren<game::KeyObjectControl>(true)) {
        CheckTrigger(key->gameObject(), key->col, {"LevelKey"});
        EXPECT_TRUE(key->keyObj && key->trs);
    }
    for (const auto& cp : root.GetComponentsInChildren<game::ObjectCheckPoint>(true)) {
        CheckTrigger(cp->gameObject(), cp->col, {"Spawnpoint"});
        ASSERT_TRUE(cp->ball && cp->ticket && cp->trsParentBall && cp->startpar && cp->endpar);
        EXPECT_TRUE(cp->trsParentBall->IsChildOf(cp->ball->transform()));
        EXPECT_FALSE(cp->ticket->activeSelf());
    }
}

}  // namespace

class PackagedPiecesTest : public GameTest {};

TEST_F(PackagedPiecesTest, EveryPieceHasItsAnchorsAlongItsOwnForward) {
    const std::vector<std::string> pieces = content_tests::PackagedLevels();
    ASSERT_FALSE(pieces.empty());
    for (const std::string& path : pieces) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(engine::Resources::Load(path));
        ASSERT_TRUE(root);
        if (auto level = root->GetComponent<game::LevelMapControl>()) {
            CheckPiece(*level, level->posMiniMap, level->portalEnviroment);
        } else if (auto part = root->GetComponent<game::MiniLevel>()) {
            CheckPiece(*part, part->posPosMiniMap, part->portalEnviroments);
        } else {
            ADD_FAILURE() << "the root carries neither LevelMapControl nor MiniLevel";
        }
        engine::Object::Destroy(root);
        Frame();
    }
}

TEST_F(PackagedPiecesTest, EveryPickupIsARecognisedTriggerAndEveryStartLiesAwayFromItsGate) {
    // The pickup prefabs on their own too.
    std::vector<std::string> paths = {"Prefabs/Coin", "Prefabs/Banana", "Prefabs/Key", "Prefabs/Checkpoint"};
    for (const std::string& piece : content_tests::PackagedLevels()) paths.push_back(piece);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(engine::Resources::Load(path));
        ASSERT_TRUE(root);
        CheckPickups(*root);
        if (auto level = root->GetComponent<game::LevelMapControl>();
            level && level->posStart && level->posEnd) {
            // The gate (or end portal) stands 2.5 back from the end anchor.
            const engine::Transform& end = *level->posEnd;
            const engine::math::Vec3 gate = end.position() - 2.5f * end.forward();
            EXPECT_GT(engine::math::Distance(level->posStart->position(), gate), 10.0f);
        }
        engine::Object::Destroy(root);
        Frame();
    }
}
