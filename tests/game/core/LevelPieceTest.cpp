// Course pieces, gates, the end portal and the spawn marker: placement along the anchors, the order
// in which a piece starts its elements, its destruction, the skip target and the mini-map return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/DumpFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/FinishGate.h"
#include "game/core/FinishPortal.h"
#include "game/core/GameManager.h"
#include "game/core/LevelMapControl.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/core/SpawnPoint.h"
#include "game/play/BulletBallSpawner2.h"
#include "game/play/DestroyFollowVelocity.h"
#include "game/play/HammerControl.h"
#include "game/play/MoveingPlatform.h"
#include "game/play/PlatformHinge.h"
#include "game/play/PortalEnviroment.h"
#include "game/play/RollingBallSpawner.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::FinishGate;
using game::LevelMapControl;
using game::ObjectCheckPoint;

namespace {

// One element of every kind, two debris bodies, three checkpoints (A switched off, B left taken
// by its template, C with a prize holder) and no see-saw list at all.
const char* kPiece = R"({
  "name": "Piece",
  "components": [{"type": "LevelMapControl", "fields": {
    "posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "Skip",
    "destroyFollowVelocities": ["Debris1", "Debris2"], "objectCheckPoints": ["A", "B", "C"],
    "hammerControls": ["Hammer"], "moveingPlatforms": ["Mover"], "platformHinges": ["Hinge"],
    "rollingBallSpawners": ["Boulders"], "bulletBallSpawner2s": ["Bullets"], "trampolines": ["Trampoline"],
    "platformTemporaries": ["Vanishing"], "portalEnviroment": ["Portal"]}}],
  "children": [
    {"name": "Level Start", "transform": {"position": [0, 0, 2]}},
    {"name": "Level Finish", "transform": {"position": [0, 0, 40]}},
    {"name": "Skip", "transform": {"position": [0, 0, 35]}},
    {"name": "Debris1", "components": [{"type": "DestroyFollowVelocity"}]},
    {"name": "Debris2", "components": [{"type": "DestroyFollowVelocity"}]},
    {"name": "A", "transform": {"position": [0, 0, 10]},
     "components": [{"type": "ObjectCheckPoint", "enabled": false, "fields": {"startpar": "Sparks"}}],
     "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}],
                   "children": [{"name": "Inner",
                                 "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]}]},
    {"name": "B", "transform": {"position": [0, 0, 20]},
     "components": [{"type": "ObjectCheckPoint", "fields": {"iscollect": true}}]},
    {"name": "C", "transform": {"position": [0, 0, 30]},
     "components": [{"type": "ObjectCheckPoint", "fields": {"ball": "Prize"}}], "children": [{"name": "Prize"}]},
    {"name": "Hammer", "components": [{"type": "HammerControl"}]},
    {"name": "Mover", "components": [{"type": "MoveingPlatform"}]},
    {"name": "Hinge", "components": [{"type": "PlatformHinge"}]},
    {"name": "Boulders", "components": [{"type": "RollingBallSpawner"}]},
    {"name": "Bullets", "components": [{"type": "BulletBallSpawner2"}]},
    {"name": "Trampoline", "components": [{"type": "Trampoline"}]},
    {"name": "Vanishing", "components": [{"type": "PlatformTemporary"}]},
    {"name": "Portal", "components": [{"type": "PortalEnviroment", "fields": {"isMiniMap": true}}]}
  ]})";

}  // namespace

// Each test builds its own objects: a piece parsed from kPiece, or a gate from the packaged
// prefab. They are then driven directly through Init, SetCurrentLevel, CallDestroy and the like.
// Children are looked up by the names written in the template, so renaming one there means
// changing the lookups and expected names here too.
class LevelPieceTest : public GameTest {
  protected:
    // The template is parsed and instantiated anew on each call, so a test may destroy children or
    // flag checkpoints without affecting the next piece it makes.
    Ref<LevelMapControl> MakePiece() {
        auto t = engine::Template::Parse("Piece", "Piece.json", kPiece);
        return engine::Instantiate(engine::TemplateHandle(t))->GetComponent<LevelMapControl>();
    }
    // Unlike the piece, the gate comes from the packaged prefab, so its rings, blocker, trigger
    // and particle system are the ones wired up there.
    Ref<FinishGate> MakeGate() {
        return engine::Instantiate(engine::Resources::Load("Prefabs/Gate"))->GetComponent<FinishGate>();
    }
    // The name must be that of an existing child: the result of the transform's Find is followed
    // without a check, and Find gives null for a missing name.
    static Ref<ObjectCheckPoint> Checkpoint(LevelMapControl& piece, const char* name) {
        return piece.transform().Find(name)->gameObject().GetComponent<ObjectCheckPoint>();
    }
    // The same lookup for a component type of the caller's choice, with the same condition that
    // the child exists.
    template <class T>
    static Ref<T> Find(LevelMapControl& piece, const char* name) {
        return piece.transform().Find(name)->gameObject().GetComponent<T>();
    }
    // The stand-ins' lines ("Class.Op()"), in order, since the last Clear.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        // Only texts ending in "()" with something before it count as calls, so a bare "()" and
        // ordinary log messages are left out.
        for (const std::string& t : log_.Texts())
            if (t.size() > 2 && t.ends_with("()")) out.push_back(t);
        return out;
    }
};

TEST_F(LevelPieceTest, PiecesAndGatesArePlacedAlongTheAnchors) {
    // One anchor pose with the pose expected from it. When `anchor` is false the pose serves only
    // as the expected result, because Init is then given null.
    struct Case {
        const char* name;
        bool anchor;
        Vec3 at;
        float yaw;
        Vec3 gate;  // where a gate (and an end portal) closing at the anchor stands
    };
    // The gate stands 2.5 short of the anchor along the anchor's forward direction. With yaw 0
    // forward is +z, so z goes from 106 to 103.5; with yaw 90 forward is +x, so x goes from 3 to
    // 0.5 and z stays 10.
    const Case cases[] = {
        {"no anchor", false, {0, 0, 0}, 0, {0, 0, 0}},
        {"straight on", true, {0, 1, 106}, 0, {0, 1, 103.5f}},
        {"turned sideways", true, {3, 1, 10}, 90, {0.5f, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto anchor = GameObject::Create("Level Finish");
        anchor->transform().SetPositionAndRotation(c.at, engine::math::Euler(0, c.yaw, 0));
        // A null anchor stands for the start of the course, where everything is expected at the
        // origin without rotation.
        Transform* trs = c.anchor ? &anchor->transform() : nullptr;

        auto gate = MakeGate();
        // The gate starts from an unrelated pose, so the case without an anchor shows that Init
        // resets position and rotation instead of leaving them as they were. Pitch and roll must
        // go as well, since the expected rotation has yaw only.
        gate->transform().SetPositionAndRotation({7, 7, 7}, engine::math::Euler(10, 20, 30));
        gate->Init(false, trs);
        ExpectNear(gate->transform().position(), c.gate);
        EXPECT_TRUE(
            engine::math::ApproxEqual(gate->transform().rotation(), engine::math::Euler(0, c.yaw, 0)));

        auto portal = GameObject::Create("Portal")->AddComponent<game::FinishPortal>();
        portal->Init(trs);
        ExpectNear(portal->transform().position(), c.gate);
        // The gate's rotation was compared with the anchor's yaw just before, so matching the gate
        // here is enough for the portal.
        EXPECT_TRUE(engine::math::ApproxEqual(portal->transform().rotation(), gate->transform().rotation()));

        // The next piece follows the gate: turned the same, its origin on the anchor.
        auto piece = MakePiece();
        // The piece is given the gate's transform, not the anchor's, and has to make up the 2.5
        // the gate stands back. In the sideways case the gate is at x 0.5 and the piece must end
        // at x 3.
        piece->Init(c.anchor ? &gate->transform() : nullptr);
        ExpectNear(piece->transform().position(), c.anchor ? c.at : Vec3(0));
        EXPECT_TRUE(
            engine::math::ApproxEqual(piece->transform().rotation(), engine::math::Euler(0, c.yaw, 0)));
    }
}

TEST_F(LevelPieceTest, InitSetsUpThePortalsAndNothingElse) {
    auto piece = MakePiece();
    // Cleared after the piece is made, so that lines logged while instantiating are not taken for
    // calls made by Init.
    log_.Clear();
    piece->Init(nullptr);
    EXPECT_TRUE(Calls().empty());
    // The template sets isMiniMap on the portal but not isActive, so the flag seen here is not a
    // value the template supplied.
    EXPECT_TRUE(
        piece->transform().Find("Portal")->gameObject().GetComponent<game::PortalEnviroment>()->isActive);
}

TEST_F(LevelPieceTest, SetCurrentLevelStartsTheElementsInOrderSkippingTheGoneAndTheAbsent) {
    auto piece = MakePiece();
    // kPiece leaves platformBalances out, so the optional holds no value. SetCurrentLevel has to
    // cope with a list that is absent, which is a different state from a list with no entries.
    ASSERT_FALSE(piece->PlatformBalances().has_value());
    const auto fields = engine::DumpFields(*piece);
    EXPECT_TRUE(fields["platformBalances"].is_null()) << "absent, not empty";
    // References are dumped as paths from the root object, which is why the hammer appears as
    // "Piece/Hammer" and not by its bare name.
    EXPECT_EQ(fields["hammerControls"], nlohmann::ordered_json::parse(R"(["Piece/Hammer"])"));
    // Destroying the object does not shorten the piece's list: the entry for Debris2 stays and
    // refers to nothing, which is the gone element that the start must step over.
    engine::Object::Destroy(piece->transform().Find("Debris2")->gameObject());
    auto a = Checkpoint(*piece, "A");
    auto b = Checkpoint(*piece, "B");
    auto sparks = a->startpar;
    // The inner system sits two levels below the checkpoint, so it is reached by a path. It shows
    // whether playing startpar carries on to its child systems.
    auto inner =
        piece->transform().Find("A/Sparks/Inner")->gameObject().GetComponent<engine::ParticleSystem>();
    // Both systems have playOnAwake off. If the sparks were already playing here, the checks after
    // SetCurrentLevel would say nothing about arming.
    ASSERT_FALSE(sparks->isPlaying());
    log_.Clear();

    piece->SetCurrentLevel();
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "no stand-in is left";
    // The debris body that is left is switched on (the gone one is skipped), the launchers fire.
    EXPECT_TRUE(Find<game::DestroyFollowVelocity>(*piece, "Debris1")->enabled());
    EXPECT_TRUE(Find<game::RollingBallSpawner>(*piece, "Boulders")->isActive);
    EXPECT_TRUE(Find<game::BulletBallSpawner2>(*piece, "Bullets")->isActive);
    // The test is whether the rigidbody reference is set, so the hinge counts as started once it
    // holds a body.
    EXPECT_TRUE(Find<game::PlatformHinge>(*piece, "Hinge")->rigidbody_) << "the hinged platform is dynamic";
    EXPECT_TRUE(
        piece->transform().Find("Hammer")->gameObject().GetComponent<game::HammerControl>()->isCurrent);
    EXPECT_TRUE(
        piece->transform().Find("Mover")->gameObject().GetComponent<game::MoveingPlatform>()->isCurrent);
    // Armed checkpoints: on, not taken, their sparks playing with their children, their prize
    // prepared (outside a normal level, with no manager here: none shown).
    EXPECT_TRUE(a->enabled());
    // B comes out of the template with iscollect true, so false here means that starting the piece
    // clears the mark left by the template.
    EXPECT_FALSE(b->Iscollect());
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(inner->isPlaying());
    auto c = Checkpoint(*piece, "C");
    EXPECT_FALSE(c->ball->activeSelf());

    // The prize refresh runs through the lists that are there as well.
    c->ball->SetActive(true);
    // The prize has just been switched on by hand, so it can only be off below because of these
    // two calls. They also run with Debris2 gone and no see-saw list.
    piece->CheckBall();
    piece->ChangeBall();
    EXPECT_FALSE(c->ball->activeSelf());
}

TEST_F(LevelPieceTest, CallDestroyRunsTheHooksAndRemovesThePiece) {
    // That the checkpoints' models are given back first is a pickups test.
    auto piece = MakePiece();
    // The reference is taken before the destruction because the piece must not be followed
    // afterwards. It turns false as soon as its object is destroyed.
    Ref<GameObject> root(piece->gameObject());
    log_.Clear();
    piece->CallDestroy();
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "the movers' hooks do nothing";
    EXPECT_FALSE(root);
    // One frame passes before the search by name, so any removal left to the end of a frame has
    // finished by then.
    Frame();
    EXPECT_EQ(GameObject::Find("Piece"), nullptr);
}

TEST_F(LevelPieceTest, TheSkipGoesToTheFirstCheckpointNotTaken) {
    // `taken` names the checkpoints marked as collected, `listed` false removes the whole list,
    // and `target` is the name of the object the skip must lead to.
    struct Case {
        const char* name;
        std::vector<const char*> taken;
        bool listed;
        const char* target;
    };
    // The search goes by list order and not by progress: with only B taken the answer is still A,
    // although B lies further along. "Skip" is the object behind posPosEndCheckPoint, used when no
    // untaken checkpoint is found.
    const Case cases[] = {
        {"none taken", {}, true, "A"},      {"only B taken", {"B"}, true, "A"},
        {"A taken", {"A"}, true, "B"},      {"all taken", {"A", "B", "C"}, true, "Skip"},
        {"none listed", {}, false, "Skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto piece = MakePiece();
        // Every mark is cleared first because the template has B taken. Otherwise the "A taken"
        // case would pass over both and arrive at C instead of B.
        for (const char* n : {"A", "B", "C"}) Checkpoint(*piece, n)->SetIscollect(false);
        for (const char* n : c.taken) Checkpoint(*piece, n)->SetIscollect(true);
        // With nullopt there is no list to search, so the result must come straight from the end
        // position.
        if (!c.listed) piece->SetObjectCheckPoints(std::nullopt);
        EXPECT_EQ(piece->GetPosNextPoint()->gameObject().name, c.target);
    }
    // A checkpoint that no longer exists is passed over.
    auto piece = MakePiece();
    // B has to be untaken here as well. With the template's mark left on, the search would go past
    // it to C.
    Checkpoint(*piece, "B")->SetIscollect(false);
    // The list keeps its entry for A after this, so the search meets a reference to nothing before
    // it reaches B.
    engine::Object::Destroy(piece->transform().Find("A")->gameObject());
    EXPECT_EQ(piece->GetPosNextPoint()->gameObject().name, "B");
}

TEST_F(LevelPieceTest, TheMiniMapReturnFallsBackToTheStart) {
    auto piece = MakePiece();
    // No mini-map position has been set on the piece yet, so the getter returns the very reference
    // held in posStart.
    EXPECT_EQ(piece->GetPosMiniMap(), piece->posStart);
    piece->SetPosMiniMap(Ref<Transform>(piece->transform().Find("Skip")));
    EXPECT_EQ(piece->GetPosMiniMap()->gameObject().name, "Skip");

    // The piece's portal belongs to a mini-map entry.
    piece->CallDestroyPortal();
    // The child is gone from the piece at once, with no frame in between.
    EXPECT_EQ(piece->transform().Find("Portal"), nullptr);
}

TEST_F(LevelPieceTest, AGateLocksOnceAndFinishesOnce) {
    auto gate = MakeGate();
    // With no anchor the gate goes to the origin. What matters here is the open state Init leaves:
    // rings and blocker hidden, trigger off.
    gate->Init(false, nullptr);
    for (auto& part : {gate->ring1, gate->ring2, gate->ring3, gate->objBoxCollider})
        EXPECT_FALSE(part->activeSelf());
    EXPECT_FALSE(gate->col->enabled());

    // Locking an open gate shows the rings and the blocker and leaves the trigger off; again, no change.
    for (int i = 0; i < 2; ++i) {
        // The second round calls it on a gate that is already locked, and every part must read the
        // same as after the first.
        gate->SetPrevious();
        for (auto& part : {gate->ring1, gate->ring2, gate->ring3, gate->objBoxCollider})
            EXPECT_TRUE(part->activeSelf());
        EXPECT_FALSE(gate->col->enabled());
    }

    // The trigger is off again straight after the finish, so one pass cannot finish twice.
    gate->SetCurrent();
    // The gate was locked just before, so SetCurrent must be able to arm the trigger from the
    // locked state too.
    EXPECT_TRUE(gate->col->enabled());
    gate->CallFinish();
    EXPECT_FALSE(gate->col->enabled());
    EXPECT_TRUE(gate->parSystem->isPlaying());
}

TEST_F(LevelPieceTest, PlayArmsTheCurrentPieceAndThenItsGate) {
    auto manager = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    manager->currentLevel = MakePiece();
    manager->currentGate = MakeGate();
    log_.Clear();
    // A single call on the manager reaches both objects: the piece's launcher turns active and the
    // gate's trigger comes on.
    manager->SetCurrentGateAndLevel();
    EXPECT_TRUE(Find<game::RollingBallSpawner>(*manager->currentLevel, "Boulders")->isActive);
    EXPECT_TRUE(manager->currentGate->col->enabled());
    // Without a gate (the banana mode) the piece still starts.
    manager->currentGate = {};
    log_.Clear();
    // The empty gate reference must be passed over, not followed. The piece is the same one as
    // before, so this also starts a piece that has already been started.
    manager->SetCurrentGateAndLevel();
    EXPECT_TRUE(Find<game::PlatformHinge>(*manager->currentLevel, "Hinge")->rigidbody_);
}

TEST_F(LevelPieceTest, TheSpawnMarkerIsMadeOnceAtTheOrigin) {
    // The marker must not exist beforehand, or the next call would merely find it and show nothing
    // about its creation.
    ASSERT_EQ(GameObject::Find("SpawnPoint"), nullptr);
    auto first = game::SpawnPoint::GetGameObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().position(), Vec3(0));
    EXPECT_FALSE(game::SpawnPoint::isLevelStart());
    // A repeated request hands back the same object, and the count at the end confirms that
    // neither accessor added a second component.
    EXPECT_EQ(game::SpawnPoint::GetGameObject(), first);
    EXPECT_EQ(game::SpawnPoint::GetInstance()->gameObject().name, "SpawnPoint");
    EXPECT_EQ(GameObject::FindObjectsOfType<game::SpawnPoint>().size(), 1u);
}
