// World portals and mini-map portals: the set-up for the selected world, the camera's passage
// through the plane and back (sky, selection, stored record, snow), a passage that lands on the
// plane, two live portals, the render texture's life, the sound trigger, the removal of mini-map
// entries, a world the catalogue lacks, and the mini-map portal's switch both ways.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/storage/Preferences.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/GameManager.h"
#include "game/play/MiniMapsPortal.h"
#include "game/play/PortalEnviroment.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"
#include "tests/game/GameFixture.h"

using engine::GameObject;
using engine::Ref;
using game::DataWorldmapManager;
using game::GameType;
using game::MiniMapsPortal;
using game::PortalEnviroment;

namespace {

const char* const kSkies[] = {"Skies/Meadow", "Skies/Snowfield", "Skies/Sunset",
                              "Skies/Lagoon", "Skies/Night",     "Skies/Glacier"};
const char* const kMiniSkies[] = {"Skies/MiniDawn", "Skies/MiniMint", "Skies/MiniViolet"};

std::vector<game::BaseWorldmap> Worlds(const std::vector<int>& ids) {
    std::vector<game::BaseWorldmap> out;
    for (int id : ids) {
        game::BaseWorldmap w;
        w.id = id;
        w.materialSkyBox = kSkies[id];
        out.push_back(w);
    }
    return out;
}

}  // namespace

class PortalsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        rig_ = MakeCamera({});
        // Moved by hand: the rig's own follow would only get in the way.
        rig_->setEnabled(false);
        auto manager = GameObject::Create("GameManager");
        manager_ = manager->AddComponent<game::GameManager>();
        manager_->setEnabled(false);  // its scene start would build the packaged chain
        for (const char* name : {"Snow1", "Snow2"}) {
            auto snow = GameObject::Create(name);
            manager_->parSnow.push_back(snow->AddComponent<engine::ParticleSystem>());
            snow->SetActive(false);
        }
    }

    // The world catalogue of `ids` (their skies from the packaged ones), the selected world and the
    // last one a portal showed stored beforehand; and the first `miniSkies` mini-map skies.
    void StartWorlds(const std::vector<int>& ids, int selected, int last, int miniSkies = 3) {
        if (worlds_) {
            engine::Object::Destroy(worlds_->gameObject());
            Frame();
        }
        engine::Preferences::SetString(
            "data_worldmap",
            "{\"IndexWorldmap\":" + std::to_string(selected) +
                ",\"Data\":{},\"IsNoti\":false,\"LastDate\":0,\"IndexLast\":" + std::to_string(last) + "}");
        worlds_ = GameObject::Create("DataWorldmapManager")->AddComponent<DataWorldmapManager>();
        worlds_->baseWorldmaps = Worlds(ids);
        for (int id = 0; id < miniSkies; ++id) worlds_->miniWorlmaps.push_back({id, kMiniSkies[id]});
        worlds_->Init();
        engine::RenderSettings::setSkybox(kSkies[selected]);
    }

    // The packaged world portal standing across +Z at `z`, set up.
    Ref<PortalEnviroment> Portal(float z, bool init = true) {
        auto g = engine::Instantiate(engine::Resources::Load("Prefabs/WorldPortal"));
        g->transform().setPosition({0, 0, z});
        auto portal = g->GetComponent<PortalEnviroment>();
        if (init) portal->Init();
        return portal;
    }

    // The rig to (0, 2.5, z), then a frame (the portals test after it).
    void RigTo(float z) {
        rig_->transform().setPosition({0, 2.5f, z});
        Frame();
    }

    std::string Sky() const { return engine::RenderSettings::skyboxName(); }
    bool Snow() const { return manager_->parSnow[0]->gameObject().activeSelf(); }
    int Selected() const { return worlds_->Data()->IndexWorldmap; }
    int Last() const { return worlds_->Data()->IndexLast; }
    static std::string Stored() { return engine::Preferences::GetString("data_worldmap", ""); }
    static bool StoredHas(const std::string& part) { return Stored().find(part) != std::string::npos; }

    Ref<game::OrbitCamera> rig_;
    Ref<game::GameManager> manager_;
    Ref<DataWorldmapManager> worlds_;
};

TEST_F(PortalsTest, InitShowsTheNextWorldFromTheSelectedOneThroughOneScreenSizedTexture) {
    StartWorlds({0, 1, 2, 3, 4, 5}, 0, 2);
    rig_->transform().SetPositionAndRotation({1, 2.5f, -4}, engine::math::Euler(20, 10, 0));
    auto p = Portal(10);
    EXPECT_TRUE(p->isActive);
    EXPECT_EQ(p->trsCam, Ref<engine::Transform>(rig_->transform()));
    EXPECT_EQ(p->MSk1, 0);
    EXPECT_EQ(p->MSk2, 3);
    EXPECT_EQ(p->direction, 0);
    EXPECT_EQ(p->sk1->materialName(), "Skies/Lagoon");
    EXPECT_EQ(p->sk2->materialName(), "Skies/Meadow");
    for (const Ref<engine::Camera>& cam : {p->cam1, p->cam2}) {
        EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.01f);
        EXPECT_EQ(cam->targetTexture(), p->RenderTexture());
        EXPECT_NEAR(engine::math::Distance(cam->transform().position(), {1, 2.5f, -4}), 0.0f, 1e-5f);
        EXPECT_TRUE(engine::math::ApproxEqual(cam->transform().rotation(), engine::math::Euler(20, 10, 0)));
    }
    EXPECT_TRUE(p->cam1->gameObject().activeSelf());
    EXPECT_FALSE(p->cam2->gameObject().activeSelf());

    std::shared_ptr<engine::RenderTexture> texture = p->RenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 540);
    EXPECT_EQ(texture->height(), 960);
    EXPECT_EQ(texture->depth(), 32);
    EXPECT_EQ(texture->format(), engine::RenderTextureFormat::ARGB32);
    // The surface's own material shows it; the shared asset is left alone.
    ASSERT_TRUE(p->m1->hasOwnMaterial(0));
    EXPECT_EQ(p->m1->material().mainTexture(), texture);
    EXPECT_EQ(engine::Resources::Load<engine::Material>("Materials/PortalSurface")->mainTexture(), nullptr);

    // Set up again (the piece placed again): the same texture, the far side again.
    RigTo(-4);
    RigTo(20);
    ASSERT_EQ(p->direction, 1);
    p->Init();
    p->Init();
    EXPECT_EQ(p->RenderTexture(), texture);
    EXPECT_EQ(engine::RenderTexture::All().size(), 1u);
    EXPECT_EQ(p->direction, 0);
    EXPECT_TRUE(p->cam1->gameObject().activeSelf());
    EXPECT_FALSE(p->cam2->gameObject().activeSelf());

    // Destroyed with its piece: released, and nothing holds it any more.
    const std::weak_ptr<engine::RenderTexture> held = texture;
    texture.reset();
    engine::Object::Destroy(p->gameObject());
    Frame();
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(engine::RenderTexture::All().empty());
}

TEST_F(PortalsTest, CrossingIntoTheNextWorldAndBackSwitchesSkySelectionRecordAndSnow) {
    struct Case {
        int selected, last;
        int next;
        bool snowy;
    };
    for (const Case& c :
         {Case{0, 0, 1, true}, Case{0, 4, 5, true}, Case{0, 1, 2, false}, Case{2, 1, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.selected) + " after " + std::to_string(c.last));
        StartWorlds({0, 1, 2, 3, 4, 5}, c.selected, c.last);
        RigTo(0);
        auto p = Portal(10);
        RigTo(4);  // the first frame after the set-up only takes the rig's place
        EXPECT_EQ(p->direction, 0);

        RigTo(16);
        EXPECT_EQ(p->direction, 1);
        EXPECT_EQ(Sky(), kSkies[c.next]);
        EXPECT_EQ(Selected(), c.next);
        EXPECT_EQ(Last(), c.next);
        EXPECT_TRUE(StoredHas("\"IndexWorldmap\":" + std::to_string(c.next) + ","));
        EXPECT_TRUE(StoredHas("\"IndexLast\":" + std::to_string(c.next) + "}"));
        EXPECT_EQ(Snow(), c.snowy);
        EXPECT_FALSE(p->cam1->gameObject().activeSelf());
        EXPECT_TRUE(p->cam2->gameObject().activeSelf());
        // Standing beyond it, and moving on the far side, changes nothing.
        RigTo(16);
        RigTo(25);
        EXPECT_EQ(p->direction, 1);

        RigTo(3);
        EXPECT_EQ(p->direction, 0);
        EXPECT_EQ(Sky(), kSkies[c.selected]);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Last(), c.next);
        EXPECT_TRUE(StoredHas("\"IndexWorldmap\":" + std::to_string(c.selected) + ","));
        EXPECT_TRUE(StoredHas("\"IndexLast\":" + std::to_string(c.next) + "}"));
        EXPECT_EQ(Snow(), c.selected == 1 || c.selected == 5);
        // The next portal set up shows the world after the last one shown.
        auto later = Portal(50);
        EXPECT_EQ(later->MSk2, worlds_->GetNextSkyBox());
        EXPECT_NE(later->MSk2, c.next);
        engine::Object::Destroy(p->gameObject());
        engine::Object::Destroy(later->gameObject());
    }
}

TEST_F(PortalsTest, TheCameraOnThePlaneSwitchesNothingAndAPassageThatStopsOnItCountsOnce) {
    StartWorlds({0, 1, 2, 3, 4, 5}, 0, 0);
    RigTo(10);
    auto p = Portal(10);
    Frames(3);
    EXPECT_EQ(p->direction, 0);
    EXPECT_EQ(Sky(), "Skies/Meadow");
    EXPECT_EQ(Selected(), 0);

    // Up to the plane, a stop on it, then on beyond: one passage, whichever step saw it.
    RigTo(0);
    p->Init();
    RigTo(0);
    for (float z : {10.0f, 10.0f, 20.0f}) RigTo(z);
    EXPECT_EQ(p->direction, 1);
    EXPECT_EQ(Selected(), p->MSk2);

    // Passages at frame steps of every size and phase each count once, in either direction.
    for (float step : {0.013f, 0.1f, 0.37f, 1.9f})
        for (float phase : {0.0f, 0.25f, 0.5f, 0.999f}) {
            SCOPED_TRACE(std::to_string(step) + " " + std::to_string(phase));
            const float far = 10.0f + step * (7 + phase);
            for (float z = far; z > 10.0f - step * 5; z -= step) RigTo(z);
            EXPECT_EQ(p->direction, 0);
            for (float z = 10.0f - step * (5 - phase); z < far; z += step) RigTo(z);
            EXPECT_EQ(p->direction, 1);
        }
}

TEST_F(PortalsTest, TheRigPlacedForTheNewCourseRightAfterTheSetUpPassesNothing) {
    // The chain sets its pieces up first and then puts the camera at the menu framing, possibly
    // beyond a portal of the previous level.
    StartWorlds({0, 1, 2, 3, 4, 5}, 0, 0);
    RigTo(0);
    auto p = Portal(10);
    RigTo(90);
    EXPECT_EQ(p->direction, 0);
    EXPECT_EQ(Selected(), 0);
    RigTo(0);
    EXPECT_EQ(p->direction, 1);
}

TEST_F(PortalsTest, WithTwoPortalsLiveOnlyTheOneCrossedFlips) {
    StartWorlds({0, 1, 2, 3, 4, 5}, 0, 0);
    RigTo(0);
    auto a = Portal(10);
    RigTo(5);
    RigTo(20);
    ASSERT_EQ(a->direction, 1);
    // Set up in world 1: it would lead on into world 2.
    auto b = Portal(30);
    ASSERT_EQ(b->MSk2, 2);
    RigTo(21);

    RigTo(0);
    EXPECT_EQ(a->direction, 0);
    EXPECT_EQ(b->direction, 0);
    EXPECT_EQ(Sky(), "Skies/Meadow");
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(b->cam1->gameObject().activeSelf());

    RigTo(25);
    RigTo(35);
    EXPECT_EQ(a->direction, 1);
    EXPECT_EQ(b->direction, 1);
    EXPECT_EQ(Sky(), "Skies/Sunset");
    EXPECT_EQ(Selected(), 2);
}

TEST_F(PortalsTest, AWorldTheCatalogueLacksKeepsTheSkyAndIsLoggedOnce) {
    // World 2 is missing: the portal after world 1 leads to it.
    StartWorlds({0, 1, 3}, 0, 1);
    RigTo(0);
    log_.Clear();
    auto p = Portal(10);
    ASSERT_EQ(p->MSk2, 2);
    EXPECT_EQ(p->sk1->materialName(), "");
    EXPECT_EQ(log_.Count("PortalEnviroment: no world 2 in the catalogue; the sky stays as it is"), 1u);
    RigTo(5);
    RigTo(20);
    EXPECT_EQ(Sky(), "Skies/Meadow");
    EXPECT_EQ(log_.Count("PortalEnviroment: no world 2 in the catalogue; the sky stays as it is"), 2u);
    EXPECT_EQ(Selected(), 2);
    RigTo(0);
    EXPECT_EQ(Sky(), "Skies/Meadow");
}

TEST_F(PortalsTest, TheSoundPlaysForTheBallAloneAndOnlyMiniMapEntriesAreRemoved) {
    StartWorlds({0, 1, 2}, 0, 0);
    for (const char* name : {"Rock", "TheBall"}) {
        SCOPED_TRACE(name);
        auto p = Portal(10);
        auto body = GameObject::Create(name);
        body->transform().setPosition({0, 1, 10});
        body->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        body->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        Steps(2);
        EXPECT_EQ(p->aud->isPlaying(), std::string(name) == "TheBall");
        engine::Object::Destroy(body);
        engine::Object::Destroy(p->gameObject());
        Frame();
    }

    auto entry = Portal(10);
    auto kept = Portal(20);
    entry->isMiniMap = true;
    entry->DestroyPortal();
    kept->DestroyPortal();
    Frame();
    EXPECT_FALSE(entry);
    EXPECT_TRUE(kept);
}

class MiniMapsPortalTest : public PortalsTest {
  protected:
    void SetUp() override {
        PortalsTest::SetUp();
        GameObject::Create("AdsControl")->AddComponent<game::AdsControl>();
        GameObject::Create("UIControl")->AddComponent<game::UIControl>();
        trigger_ = GameObject::Create("MiniMapPortal");
        trigger_->transform().setPosition({0, 1, 10});
        trigger_->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
        portal_ = trigger_->AddComponent<MiniMapsPortal>();
    }
    // A body named `name` dropped into the trigger.
    void Enter(const char* name) {
        auto body = GameObject::Create(name);
        body->transform().setPosition({0, 1, 10});
        body->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        body->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        Steps(2);
    }
    // The stand-ins' lines of the ad offer and the switches, in order.
    std::vector<std::string> Switches() const {
        std::vector<std::string> out;
        for (const std::string& t : log_.Texts())
            if (t.starts_with("AdsControl.ShowForceAds") || t.starts_with("UIControl.Play")) out.push_back(t);
        return out;
    }

    Ref<GameObject> trigger_;
    Ref<MiniMapsPortal> portal_;
};

TEST_F(MiniMapsPortalTest, OnANormalLevelTheAdComesFirstThenTheMiniMapUnderTheDrawnSky) {
    StartWorlds({0, 1, 2}, 1, 0);
    log_.Clear();
    engine::math::Random::Seed(5);
    const int draw = engine::math::Random::Range(0, 3);
    engine::math::Random::Seed(5);
    Enter("TheBall");
    EXPECT_EQ(Switches(), (std::vector<std::string>{"AdsControl.ShowForceAds(gameplay_portal)",
                                                    "UIControl.PlayMiniMap()"}));
    EXPECT_EQ(portal_->NumSkybox(), draw);
    EXPECT_EQ(Sky(), kMiniSkies[draw]);
}

TEST_F(MiniMapsPortalTest, InAMiniMapItReturnsUnderTheSelectedWorldsSky) {
    StartWorlds({0, 1, 2}, 2, 0);
    engine::RenderSettings::setSkybox("Skies/MiniMint");
    manager_->SetGameType(GameType::portal);
    log_.Clear();
    Enter("TheBall");
    EXPECT_EQ(Switches(), (std::vector<std::string>{"AdsControl.ShowForceAds(gameplay_portal)",
                                                    "UIControl.PlayNormalMap()"}));
    EXPECT_EQ(Sky(), "Skies/Sunset");
}

TEST_F(MiniMapsPortalTest, WithoutMiniMapSkiesThereIsNoDrawAndNoSkyChange) {
    StartWorlds({0, 1, 2}, 0, 0, 0);
    portal_->SetNumSkybox(7);
    log_.Clear();
    Enter("TheBall");
    EXPECT_EQ(Switches(), (std::vector<std::string>{"AdsControl.ShowForceAds(gameplay_portal)",
                                                    "UIControl.PlayMiniMap()"}));
    EXPECT_EQ(portal_->NumSkybox(), 7);
    EXPECT_EQ(Sky(), "Skies/Meadow");
}

TEST_F(MiniMapsPortalTest, AColliderOfAnotherNameIsIgnored) {
    StartWorlds({0, 1, 2}, 0, 0);
    log_.Clear();
    Enter("Rock");
    EXPECT_TRUE(Switches().empty());
    EXPECT_EQ(Sky(), "Skies/Meadow");
}
