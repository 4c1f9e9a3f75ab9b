// Every packaged course piece: its anchors are set, below its root, named as the game looks them
// up, and the start and end anchors face the piece's own +Z (the push at Play and the snow assume
// courses run along it); every element it lists is part of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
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

namespace fs = std::filesystem;
using engine::Ref;
using engine::Transform;

namespace {

// Resource paths of every template under content/Level.
std::vector<std::string> PackagedPieces() {
    const fs::path root = fs::path(SKYROLL_SOURCE_DIR) / "content";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "Level"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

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

}  // namespace

class PackagedPiecesTest : public GameTest {};

TEST_F(PackagedPiecesTest, EveryPieceHasItsAnchorsAlongItsOwnForward) {
    const std::vector<std::string> pieces = PackagedPieces();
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
