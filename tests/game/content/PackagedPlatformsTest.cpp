// The packaged see-saws, hinged and vanishing platforms and trampolines: in their prefabs and in
// every packaged piece, each is built so that its behaviour can act (a kinematic see-saw body, no
// body yet on a hinged platform, a drawn vanishing platform with the colours it fades, a
// trigger with a pad below it for a trampoline).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/play/PlatformBalance.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PlatformTemporary.h"
#include "game/play/Trampoline.h"
#include "tests/game/GameFixture.h"
#include "tests/game/content/PackagedLevels.h"

namespace fs = std::filesystem;

namespace {

// The length of this list is also the lower bound for the number of components the test must find,
// so an entry that holds none of the four kinds checked below would raise the bound without adding
// to the count.
const std::vector<std::string> kPrefabs = {"Prefabs/SeeSaw", "Prefabs/SeeSawRocking",
                                           "Prefabs/HingedPlatform", "Prefabs/VanishingPlatform",
                                           "Prefabs/Trampoline"};

// The prefabs and every template under content/Level.
std::vector<std::string> Templates() {
    // A copy, so the shared list keeps its length for the final check; the prefabs come first and
    // the courses follow in sorted order.
    std::vector<std::string> out = kPrefabs;
    const std::vector<std::string> levels = content_tests::PackagedLevels();
    out.insert(out.end(), levels.begin(), levels.end());
    return out;
}

}  // namespace

// Adds nothing to the fixture but a suite name; its SetUp has already registered the components
// and set the content roots that Instantiate and Load rely on here.
class PackagedPlatformsTest : public GameTest {};

TEST_F(PackagedPlatformsTest, EveryPackagedPlatformAndTrampolineIsBuiltToAct) {
    // Counts the components met over all templates, prefabs and courses together.
    int seen = 0;
    for (const std::string& path : Templates()) {
        SCOPED_TRACE(path);
        auto root = engine::Instantiate(engine::Resources::Load(path));
        ASSERT_TRUE(root);
        for (const auto& s : root->GetComponentsInChildren<game::PlatformBalance>(true)) {
            SCOPED_TRACE(s->gameObject().name);
            ++seen;
            // Asserted because the next line dereferences it. A failed ASSERT ends the whole test,
            // so later templates go unchecked, while a failed EXPECT lets the loops go on.
            ASSERT_TRUE(s->rigidbody) << "its body is on its own object";
            EXPECT_TRUE(s->rigidbody->isKinematic()) << "it would fall before its piece is current";
            EXPECT_GT(s->angleLimit, 0.0f);
        }
        for (const auto& h : root->GetComponentsInChildren<game::PlatformHinge>(true)) {
            SCOPED_TRACE(h->gameObject().name);
            ++seen;
            // Looked at before this template has had a frame, so a body found here came with the
            // template or its creation, not from play.
            EXPECT_FALSE(h->GetComponent<engine::Rigidbody>())
                << "it gets its body when its piece is current";
            EXPECT_TRUE(h->GetComponent<engine::Collider>());
            EXPECT_GT(h->width, 0.0f);
            EXPECT_GT(h->platformLenght, 0.0f);
        }
        for (const auto& t : root->GetComponentsInChildren<game::Trampoline>(true)) {
            SCOPED_TRACE(t->gameObject().name);
            ++seen;
            auto volume = t->GetComponent<engine::Collider>();
            ASSERT_TRUE(volume);
            EXPECT_TRUE(volume->isTrigger());
            EXPECT_EQ(static_cast<int>(t->gameObject().layer), Layer("Trigger"));
            ASSERT_TRUE(t->trampoline) << "the pad it bounces";
            EXPECT_TRUE(t->trampoline->transform().IsChildOf(t->transform()));
            EXPECT_GT(t->force, 0.0f);
        }
        // The vanishing platforms find their parts when they start.
        Frame();
        for (const auto& v : root->GetComponentsInChildren<game::PlatformTemporary>(true)) {
            SCOPED_TRACE(v->gameObject().name);
            ++seen;
            ASSERT_TRUE(v->theCollider);
            EXPECT_FALSE(v->theCollider->isTrigger());
            ASSERT_TRUE(v->theRenderer);
            // Without this, a renderer with no materials would skip the loop below and pass with
            // no colour checked.
            ASSERT_GT(v->theRenderer->materialCount(), 0u);
            for (size_t i = 0; i < v->theRenderer->materialCount(); ++i) {
                const engine::Material* m = v->theRenderer->drawnMaterial(i);
                ASSERT_TRUE(m);
                EXPECT_TRUE(m->HasProperty("_Color"));
                EXPECT_TRUE(m->HasProperty("_Saturation"));
                // Compared exactly: after a single frame the platform must still be at full
                // saturation, with no fade begun.
                EXPECT_EQ(m->GetFloat("_Saturation"), 1.0f);
            }
            EXPECT_GT(v->fadeTime, 0.0f);
        }
        // The root is destroyed and a frame run before the next template is loaded, so courses are
        // examined one after another.
        engine::Object::Destroy(root);
        Frame();
    }
    // The loops above pass silently when they find nothing, so the total must reach the number of
    // prefabs, five here. The cast keeps the comparison between signed values.
    EXPECT_GE(seen, static_cast<int>(kPrefabs.size())) << "each prefab holds its element";
}
