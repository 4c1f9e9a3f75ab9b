// Every packaged world portal (the prefab and each one a course piece holds) is built as the
// portal's code expects: listed by its piece, its two cameras with their own skies, its surface, its
// sound on the portal's own trigger, and the plane it is passed through: a trigger on the Portal
// layer (25) below the portal, which the ball's ground and sound tests never see.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelMapControl.h"
#include "game/play/PortalEnviroment.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;
using engine::Ref;
using game::PortalEnviroment;

namespace {

std::vector<std::string> PackagedPieces() {
    const fs::path root = fs::path(SKYROLL_SOURCE_DIR) / "content";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "Level"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

void CheckPortal(const PortalEnviroment& p) {
    SCOPED_TRACE(p.gameObject().name);
    const engine::Transform& root = p.transform();
    for (const auto& [cam, sky] : {std::pair{p.cam1, p.sk1}, std::pair{p.cam2, p.sk2}}) {
        ASSERT_TRUE(cam && sky);
        EXPECT_TRUE(cam->transform().IsChildOf(root));
        EXPECT_EQ(&sky->gameObject(), &cam->gameObject()) << "a camera's sky is its own";
        EXPECT_NE(cam->gameObject().tag, "MainCamera");
        EXPECT_FALSE(cam->gameObject().activeSelf()) << "off until the portal is set up";
    }
    EXPECT_NE(p.cam1, p.cam2);
    ASSERT_TRUE(p.m1);
    EXPECT_TRUE(p.m1->transform().IsChildOf(root));
    // The surface is left out of what the portal's cameras draw.
    EXPECT_EQ(p.cam1->cullingMask & (1 << p.m1->gameObject().layer), 0);
    ASSERT_TRUE(p.aud);
    EXPECT_EQ(&p.aud->gameObject(), &p.gameObject());
    EXPECT_FALSE(p.aud->playOnAwake);

    int planes = 0;
    bool soundTrigger = false;
    for (const Ref<engine::Collider>& c : p.gameObject().GetComponentsInChildren<engine::Collider>(true)) {
        EXPECT_TRUE(c->isTrigger()) << c->gameObject().name << ": a portal never stops the ball";
        if (c->gameObject().layer == PortalEnviroment::kPortalLayer) {
            ++planes;
            EXPECT_NE(&c->gameObject(), &p.gameObject()) << "the plane is a child";
        } else if (&c->gameObject() == &p.gameObject()) {
            soundTrigger = true;
        }
    }
    EXPECT_EQ(planes, 1);
    EXPECT_TRUE(soundTrigger);
}

}  // namespace

class PackagedPortalsTest : public GameTest {};

TEST_F(PackagedPortalsTest, ThePrefabAndEveryPortalOfEveryPieceAreBuiltForTheirCode) {
    CheckPortal(*engine::Instantiate(engine::Resources::Load("Prefabs/WorldPortal"))
                     ->GetComponent<PortalEnviroment>());
    for (const std::string& path : PackagedPieces()) {
        SCOPED_TRACE(path);
        auto g = engine::Instantiate(engine::Resources::Load(path));
        auto piece = g->GetComponent<game::LevelMapControl>();
        if (!piece) continue;  // the random-level pieces hand their portals on through their level
        for (const Ref<PortalEnviroment>& p : g->GetComponentsInChildren<PortalEnviroment>(true)) {
            const auto& listed = piece->portalEnviroment;
            ASSERT_TRUE(listed);
            EXPECT_NE(std::find(listed->begin(), listed->end(), p), listed->end()) << "not set up: unlisted";
            CheckPortal(*p);
        }
        engine::Object::Destroy(g);
    }
}

TEST_F(PackagedPortalsTest, ThePortalLayerIsNamedAndOutOfTheBallsMasks) {
    EXPECT_EQ(Layer("Portal"), PortalEnviroment::kPortalLayer);
    nlohmann::json scene;
    std::ifstream(fs::path(SKYROLL_SOURCE_DIR) / "content/Scenes/Game.json") >> scene;
    for (const auto& o : scene["objects"]) {
        if (o.value("name", "") != "TheBall") continue;
        for (const auto& c : o["components"]) {
            if (c.value("type", "") != "BallBehaviour") continue;
            for (const char* mask : {"terrainLayers", "obstaclesLayers", "noVerticalCameraLayers",
                                     "soundRollFloorLayers", "soundRollPipeLayers"}) {
                SCOPED_TRACE(mask);
                EXPECT_EQ(c["fields"].value(mask, 0) & (1 << PortalEnviroment::kPortalLayer), 0);
            }
            return;
        }
    }
    FAIL() << "no ball in the game scene";
}
