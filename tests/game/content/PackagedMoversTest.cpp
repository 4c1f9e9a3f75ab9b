// The packaged movers: every moving platform and hammer of the prefabs and the packaged pieces
// has moves that take time and a kinematic body, and the prefabs run their default cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/LayerMask.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "game/play/HammerControl.h"
#include "game/play/MoveingPlatform.h"
#include "game/play/Rotate.h"
#include "tests/game/GameFixture.h"
#include "tests/game/content/PackagedLevels.h"
#include "tests/support/VectorExpect.h"

namespace fs = std::filesystem;

namespace {

// The mover prefabs and every template under content/Level.
std::vector<std::string> Templates() {
    std::vector<std::string> out = {"Prefabs/MovingPlatform", "Prefabs/Hammer"};
    const std::vector<std::string> levels = content_tests::PackagedLevels();
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

void CheckCycle(const game::MoveCycle& m) {
    SCOPED_TRACE(m.gameObject().name);
    // A move of no length would end in its first step: the cycle has no meaning then.
    EXPECT_GT(m.timeStart, 0.0f);
    if (m.isBack) {
        EXPECT_GT(m.timeBack, 0.0f);
    }
    ASSERT_TRUE(m.rig);
    EXPECT_TRUE(m.rig->isKinematic());
}

}  // namespace

class PackagedMoversTest : public GameTest {};

TEST_F(PackagedMoversTest, EveryPackagedMoverTakesTimeOnAKinematicBody) {
    for (const std::string& path : Templates()) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(engine::Resources::Load(path));
        ASSERT_TRUE(root);
        for (const auto& p : root->GetComponentsInChildren<game::MoveingPlatform>(true)) {
            CheckCycle(*p);
            EXPECT_EQ(static_cast<int>(p->gameObject().layer), Layer("MovingPlatform"));
            if (auto aud = p->GetComponent<engine::AudioSource>()) {
                EXPECT_TRUE(aud->loop);
                EXPECT_TRUE(aud->clip()) << "its movement sound is made in the build";
            }
        }
        for (const auto& h : root->GetComponentsInChildren<game::HammerControl>(true)) CheckCycle(*h);
        engine::Object::Destroy(root);
        Frame();
    }
}

TEST_F(PackagedMoversTest, ThePrefabsRunTheirDefaultCycles) {
    auto platform = engine::Instantiate(engine::Resources::Load("Prefabs/MovingPlatform"))
                        ->GetComponent<game::MoveingPlatform>();
    platform->transform().setPosition({0, 0, 10});
    auto hammer =
        engine::Instantiate(engine::Resources::Load("Prefabs/Hammer"))->GetComponent<game::HammerControl>();
    auto deco = engine::Instantiate(engine::Resources::Load("Prefabs/RotatingDecoration"));
    Frame();
    auto aud = platform->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(aud->isClipPlaying());
    EXPECT_EQ(aud->volume(), 0.0f) << "silent until it moves";
    const float t0 = engine::Time::time();
    hammer->CallStart();
    platform->CallStart();
    RunUntil(t0 + 0.6f);  // the hammer half way, the platform a fifth of the way (eased)
    EXPECT_LT(engine::math::Angle(hammer->transform().rotation(), engine::math::IdentityQuat()), 3.0f);
    EXPECT_GT(aud->volume(), 0.0f);
    RunUntil(t0 + 3.1f);
    ExpectNear(platform->transform().position(), Vec3(0, 0, 18));
    EXPECT_EQ(platform->stateMove, game::StateMove::delay_back);
    const float yaw = deco->transform().Find("Spinner")->eulerAngles().y;
    EXPECT_NEAR(yaw, std::fmod(100.0f * 3.1f, 360.0f), 2.0f);
}
