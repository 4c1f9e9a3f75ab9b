// Coins, bananas, keys and checkpoints as the ball takes them: what the player sees of each before,
// during and after the take, the checkpoint's prize borrowed from the ball pool and given back, and
// the coin-effect pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/DumpFields.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/core/Audio.h"
#include "game/core/AudioControl.h"
#include "game/core/CoinObject.h"
#include "game/core/DataBallManager.h"
#include "game/core/DataGameManager.h"
#include "game/core/DataRandomLevelManager.h"
#include "game/core/GameManager.h"
#include "game/core/KeyObjectControl.h"
#include "game/core/LevelMapControl.h"
#include "game/core/ObjectCheckPoint.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"
#include "tests/game/GameFixture.h"
#include "tests/support/VectorExpect.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using game::GameType;
using game::ObjectCheckPoint;

namespace {

// A body that takes bananas the way a rival ball does: into its own visual.
class RivalTaker : public engine::Behaviour {
  public:
    // The take is counted only when this body has called the banana itself, so a test can add
    // takes to the player's count and see how many bodies took it.
    void OnTriggerEnter(engine::Collider& other) override {
        if (!other.gameObject().CompareTag("banana")) return;
        if (auto banana = other.gameObject().GetComponent<game::CoinObject>()) {
            banana->OnCollision(visual);
            ++takes;
        }
    }
    // Handed to the banana as the transform to fly into, so it must be set before the first
    // physics step that can bring a contact.
    Ref<Transform> visual;
    int takes = 0;
};

// A piece with two packaged checkpoints, A nearer the start than B.
const char* kPiece = R"({
  "name": "Piece",
  "components": [{"type": "LevelMapControl", "fields": {
    "posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "Level Finish",
    "objectCheckPoints": ["A", "B"]}}],
  "children": [
    {"name": "Level Start"},
    {"name": "A", "template": "Prefabs/Checkpoint", "transform": {"position": [0, 0, 10]}},
    {"name": "B", "template": "Prefabs/Checkpoint", "transform": {"position": [0, 0, 20]}},
    {"name": "Level Finish", "transform": {"position": [0, 0, 30]}}
  ]})";

}  // namespace

// The fixture assembles a small running game by hand: data, ball pool, interface, manager, sounds,
// ball, camera and floor. Tests then place a pickup ahead of the ball, roll the ball into it, and
// measure its movement from the frame in which the take is first seen.
class PickupsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject::Create("Bootstrap")->AddComponent<game::AdsControl>();
        auto bags =
            GameObject::Create("DataRandomLevelManager")->AddComponent<game::DataRandomLevelManager>();
        data_ = GameObject::Create("DataGameManager")->AddComponent<game::DataGameManager>();
        // The level bags are initialised before the game data; keep this order.
        bags->Init();
        data_->Init();
        balls_ = Spawn("Prefabs/BallCatalogue", Vec3(0))->GetComponent<game::DataBallManager>();
        balls_->Init();
        auto canvas = GameObject::Create("Canvas");
        ui_ = canvas->AddComponent<game::UIControl>();
        ui_->gameplayUI =
            GameObject::Create("Gameplay", &canvas->transform())->AddComponent<game::GameplayUI>();
        manager_ = GameObject::Create("GameManager")->AddComponent<game::GameManager>();
        // This is the template PoolFXCoin makes new effects from when it has no free one.
        manager_->objFxCoin = engine::TemplateRef("Prefabs/FxCoin");
        GameObject::Create("Audio")->AddComponent<game::Audio>();
        GameObject::Create("AudioControl")->AddComponent<game::AudioControl>();
        ball_ = MakeBall({0, 0.5f, 0});
        MakeCamera(Ref<GameObject>(ball_->gameObject()));
        Box("Floor", {0, -0.5f, 30}, {8, 1, 80});
        start_ = GameObject::Create("Start");
        // One frame passes with every object in place before the run is started by hand: the app
        // state first, then the ball's start point, then its movement.
        Frame();
        game::Globals::appState() = game::AppState::game;
        ball_->SetToStartPoint(Ref<Transform>(start_->transform()));
        ball_->ResumeMovement();
        manager_->ballBehaviour = ball_;
        Steps(2);
    }

    static Ref<GameObject> Spawn(const char* path, const Vec3& at) {
        return engine::Instantiate(engine::Resources::Load(path), at, engine::math::IdentityQuat());
    }
    // The visual ball is a transform of its own beside the rigidbody. Pickups attach to it, so
    // positions in flight are compared with it and not with the body.
    Transform& Visual() { return *ball_->ballGiro; }
    // Sets the whole velocity, so any sideways or vertical speed the ball had is dropped too.
    void Roll(float speed) { ball_->rigidbody->setVelocity({0, 0, speed}); }
    // Frames until `done` holds (at most two seconds); returns the frame clock then.
    template <class F>
    float FramesUntil(F done) {
        // 160 frames in two seconds make a frame 1/80 s, or 0.0125 s. The time returned can thus
        // be up to a frame later than the event itself. On a timeout the expectation fails and the
        // test carries on.
        for (int i = 0; i < 160 && !done(); ++i) Frame();
        EXPECT_TRUE(done());
        return engine::Time::time();
    }
    // A checkpoint of the packaged prefab, armed as its piece does when it becomes current.
    Ref<ObjectCheckPoint> ArmedCheckpoint(const Vec3& at) {
        auto cp = Spawn("Prefabs/Checkpoint", at)->GetComponent<ObjectCheckPoint>();
        // Init reads the game mode to decide whether the prize is shown, so a test has to set
        // gameType before it calls this.
        cp->Init();
        return cp;
    }
    Ref<game::LevelMapControl> MakePiece() {
        auto t = engine::Template::Parse("Piece", "Piece.json", kPiece);
        return engine::Instantiate(engine::TemplateHandle(t))->GetComponent<game::LevelMapControl>();
    }
    static Ref<ObjectCheckPoint> Checkpoint(game::LevelMapControl& piece, const char* name) {
        return piece.transform().Find(name)->gameObject().GetComponent<ObjectCheckPoint>();
    }
    // The shell material of a mounted ball model: which ball it shows.
    static std::string Shell(const GameObject& model) {
        // The material is read from the renderer's field dump as a path, which can be compared as
        // text. The model needs a child named "Shell".
        auto r = model.transform().Find("Shell")->gameObject().GetComponent<engine::MeshRenderer>();
        return engine::DumpFields(*r)["materials"][0].get<std::string>();
    }
    static void ExpectReturned(const Ref<GameObject>& model) {
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(model) << "the pool's model must outlive the piece";
        EXPECT_FALSE(model->activeSelf());
        // A model still parented under the piece would be destroyed along with it, so being
        // detached is what lets the pool use it again.
        EXPECT_EQ(model->transform().parent(), nullptr);
    }

    Ref<game::BallBehaviour> ball_;
    Ref<game::DataGameManager> data_;
    Ref<game::DataBallManager> balls_;
    Ref<game::UIControl> ui_;
    Ref<game::GameManager> manager_;
    Ref<GameObject> start_;
};

TEST_F(PickupsTest, ATakenCoinRisesAboveTheRollingVisualBallThenShrinksIntoItAndIsGone) {
    auto piece = GameObject::Create("Piece");
    // The coin is a child of the piece, so destroying the piece later shows whether the coin has
    // really left it.
    auto coinObject = engine::Instantiate(engine::Resources::Load("Prefabs/Coin"), &piece->transform());
    coinObject->transform().setPosition({0, 0, 3});
    auto coin = coinObject->GetComponent<game::CoinObject>();
    const Ref<Transform> root(coinObject->transform());
    // Copied before the take, because the coin moves afterwards while the effect must appear where
    // the model stood.
    const Vec3 modelAt = coin->objCoin->position();
    Roll(6);
    // The collider going off marks the take, and also keeps the same coin from being touched
    // again.
    const float t0 = FramesUntil([&] { return !coin->col->enabled(); });
    EXPECT_EQ(coin->speed, 8.0f);
    EXPECT_EQ(root->parent(), &Visual()) << "attached to the taker's visual ball";
    ASSERT_EQ(manager_->listCoinFX.size(), 1u);
    EXPECT_TRUE(manager_->listCoinFX[0]->activeSelf());
    ExpectNear(manager_->listCoinFX[0]->transform().position(), modelAt);
    // A restart destroys the piece under the flight: the coin has left it and flies on.
    engine::Object::Destroy(piece);

    const float z0 = Visual().position().z;
    // At speed 6 the ball covers about 1.8 in 0.3 s, so the coin can be 1.8 above the ball's
    // present position only by moving with it.
    RunUntil(t0 + 0.3f);
    EXPECT_GT(Visual().position().z, z0 + 1.0f) << "the ball rolled on meanwhile";
    ExpectNear(root->position(), Visual().position() + Vec3(0, 1.8f, 0));

    // Midway through the second half of the flight: the coin has begun to shrink and to sink from
    // 1.8, but has done neither fully.
    RunUntil(t0 + 0.45f);
    EXPECT_GT(root->localScale().x, 0.0f);
    EXPECT_LT(root->localScale().x, 1.0f);
    EXPECT_LT(root->localPosition().y, 1.8f);

    // The extra 0.02 s is more than one frame of 0.0125 s, which allows for the late detection of
    // the take. A Ref to a destroyed object tests false.
    RunUntil(t0 + 0.62f);
    EXPECT_FALSE(root) << "destroyed once shrunk into the ball";
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);
    EXPECT_EQ(manager_->coin, 10);
}

TEST_F(PickupsTest, ABananaFliesIntoTheBallThatTookItAndIsTakenOnceWhenTwoTouchItInOneStep) {
    struct Case {
        const char* name;
        bool playerThere;
    };
    for (const Case c : {Case{"a rival alone", false}, Case{"the player and a rival in one step", true}}) {
        SCOPED_TRACE(c.name);
        // The count is cleared for each case, so the sum checked below covers one banana.
        manager_->countBanana = 0;
        // The banana lies at z 20, well away from the player's ball near z 0, so in the first case
        // the rival alone touches it.
        auto bananaObject = Spawn("Prefabs/Banana", {0, 0, 20});
        auto banana = bananaObject->GetComponent<game::CoinObject>();
        const Ref<Transform> root(bananaObject->transform());

        auto rival = GameObject::Create("Rival");
        rival->transform().setPosition({0, 0.5f, 20});
        // A kinematic body is not moved by gravity or contacts, so the rival stays on the banana.
        rival->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        rival->AddComponent<engine::SphereCollider>()->setRadius(0.5f);
        auto rivalVisual = GameObject::Create("RivalVisual");
        auto taker = rival->AddComponent<RivalTaker>();
        taker->visual = Ref<Transform>(rivalVisual->transform());
        // Moving the player's ball onto the same spot before any step runs makes both contacts
        // fall in the same step.
        if (c.playerThere) ball_->transform().setPosition({0, 0.5f, 20});
        Steps(2);

        // Either body may be first; the rule is that the two counts add up to one.
        EXPECT_EQ(taker->takes + manager_->countBanana, 1);
        EXPECT_FALSE(banana->col->enabled());
        // With both present the winner is not fixed, so the parent is checked only when the rival
        // is alone.
        if (!c.playerThere) {
            EXPECT_EQ(root->parent(), &rivalVisual->transform());
        }
        RunUntil(engine::Time::time() + 0.7f);
        EXPECT_FALSE(root);
        engine::Object::Destroy(rival);
        ball_->transform().setPosition({0, 0.5f, 0});
        // The rival is destroyed and the ball moved back before these steps, so that neither is
        // still at z 20 when the next case puts its banana there.
        Steps(2);
    }
}

TEST_F(PickupsTest, TheCoinEffectPoolGrowsOnlyWhenEveryEffectIsActive) {
    // The first effect is still active at the second call, so that call has to make another.
    auto first = manager_->PoolFXCoin();
    auto second = manager_->PoolFXCoin();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeSelf() && second->activeSelf());

    first->SetActive(false);
    EXPECT_EQ(manager_->PoolFXCoin(), first) << "the free one comes back, activated";
    EXPECT_TRUE(first->activeSelf());
    // Still two: handing out the free effect adds nothing to the list.
    EXPECT_EQ(manager_->listCoinFX.size(), 2u);

    // A burst switches itself off when done, which frees it.
    RunUntil(engine::Time::time() + 1.0f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    // Both are free now and the first is chosen, so the search starts at the front of the list.
    EXPECT_EQ(manager_->PoolFXCoin(), first);
    EXPECT_EQ(manager_->listCoinFX.size(), 2u);

    // Without a template, or with one that names nothing, a busy pool has nothing to give.
    manager_->objFxCoin = {};
    // The first effect was taken just above; this call takes the second and leaves the pool with
    // no free one.
    manager_->PoolFXCoin();
    EXPECT_EQ(manager_->PoolFXCoin(), nullptr);
    manager_->objFxCoin = engine::TemplateRef("Prefabs/NoSuchEffect");
    EXPECT_EQ(manager_->PoolFXCoin(), nullptr);
    EXPECT_TRUE(log_.Contains("GameManager: no coin effect template Prefabs/NoSuchEffect"));
    // The failed calls must not leave empty entries in the list.
    EXPECT_EQ(manager_->listCoinFX.size(), 2u);
}

TEST_F(PickupsTest, ATakenKeyRisesAndIsHiddenAtHalfASecondAndKeysStopAtThree) {
    struct Case {
        int keysBefore;
        int keysAfter;
    };
    float z = 4;
    // With 0 keys the take makes 1; with 3 the key is still collected but the count stays at 3.
    for (const Case c : {Case{0, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.keysBefore);
        data_->DataGameplay()->CountKey = c.keysBefore;
        auto key = Spawn("Prefabs/Key", {0, 0, z})->GetComponent<game::KeyObjectControl>();
        const float y0 = key->trs->position().y;
        Roll(6);
        const float t0 = FramesUntil([&] { return key->iscollect; });
        EXPECT_FALSE(key->col->enabled());
        EXPECT_EQ(data_->GetKey(), c.keysAfter);

        RunUntil(t0 + 0.25f);
        // Rising at 20 a second gives 5 after 0.25 s. The tolerance is one frame of rising, 20 /
        // 80 = 0.25, because the take is seen up to a frame late.
        EXPECT_NEAR(key->trs->position().y - y0, 20.0f * 0.25f, 20.0f / 80.0f + 1e-3f);
        EXPECT_TRUE(key->keyObj->activeSelf());
        RunUntil(t0 + 0.5f);
        EXPECT_FALSE(key->keyObj->activeSelf());
        // The component switches itself off once the key is hidden, so the rise does not run on
        // unseen.
        EXPECT_FALSE(key->enabled());
        // The ball has rolled on during the wait, so the next key is placed 4 ahead of where the
        // ball is now.
        z = ball_->transform().position().z + 4;
    }
}

TEST_F(PickupsTest, ACheckpointGivesALifeAndItsPrizeOnlyInNormalLevelsAndIsTheRespawnPointInEvery) {
    struct Case {
        const char* name;
        GameType mode;
        int livesBefore;
        int livesAfter;
        bool prize;
    };
    // A life is added in normal levels only, and there it stops at five. The prize is still shown
    // and collected at five lives, as the second case expects.
    const Case cases[] = {
        {"normal", GameType::normal, 0, 1, true},
        {"normal with five lives", GameType::normal, 5, 5, true},
        {"race", GameType::racing, 0, 0, false},
        {"mini map", GameType::portal, 2, 2, false},
    };
    float z = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode and lives are set before the checkpoint is armed, since arming decides on the
        // prize.
        manager_->gameType = c.mode;
        data_->DataGameplay()->CountBall = c.livesBefore;
        auto cp = ArmedCheckpoint({0, 0, z});
        EXPECT_EQ(cp->ball->activeSelf(), c.prize);
        // A model is borrowed from the pool only when a prize is shown; otherwise the reference
        // stays empty.
        EXPECT_EQ(static_cast<bool>(cp->objBall), c.prize);
        EXPECT_FALSE(cp->ticket->activeSelf());
        if (c.prize) {
            // A pooled model may carry a transform from earlier use, so it must be reset to the
            // holder's origin at full size when mounted.
            EXPECT_EQ(cp->objBall->transform().parent(), cp->trsParentBall.get());
            EXPECT_EQ(cp->objBall->transform().localPosition(), Vec3(0));
            EXPECT_EQ(cp->objBall->transform().localScale(), Vec3(1));
            EXPECT_EQ(Shell(*cp->objBall), "Materials/Ball/Classic/Shell");
        }
        // Cleared after arming, so a SetBall line found below comes from the take.
        log_.Clear();
        Roll(6);
        const float t0 = FramesUntil([&] { return cp->iscollect; });
        EXPECT_EQ(ball_->spawnTrs, Ref<Transform>(cp->transform()));
        EXPECT_EQ(data_->GetBall(), c.livesAfter);
        // In normal levels the display is refreshed even when five lives stay five.
        EXPECT_EQ(log_.ContainsSubstring("UIControl.SetBall("), c.mode == GameType::normal);

        if (c.prize) {
            const float y0 = cp->ball->transform().position().y;
            // A quarter of a second at 20 a second lifts the prize by 5; the limit of 4 leaves
            // room for more than a frame.
            RunUntil(t0 + 0.25f);
            EXPECT_GT(cp->ball->transform().position().y, y0 + 4.0f) << "rising at 20 a second";
            EXPECT_TRUE(cp->ball->activeSelf());
            RunUntil(t0 + 0.5f);
            EXPECT_FALSE(cp->ball->activeSelf());
            EXPECT_FALSE(cp->enabled());
        }
        z = ball_->transform().position().z + 4;
    }
}

TEST_F(PickupsTest, ChangeBallReplacesTheModelOfUntakenCheckpointsOnly) {
    auto piece = MakePiece();
    // The manager has to hold this piece as its current level for its ball calls to reach the
    // checkpoints.
    manager_->currentLevel = piece;
    // Making the piece current arms both checkpoints, which is why each holds a model a few lines
    // below.
    piece->SetCurrentLevel();
    auto a = Checkpoint(*piece, "A");
    auto b = Checkpoint(*piece, "B");
    // Takes A by a direct call, with the visual ball as taker, so no rolling is needed.
    a->OnCollision(ball_->ballGiro);
    // Copies of the references are kept, because the checkpoint's own member points to another
    // model after the change.
    const Ref<GameObject> modelA = a->objBall, modelB = b->objBall;
    ASSERT_TRUE(modelA && modelB);

    // Ball 0 shows the Classic shell and ball 1 the Ember shell, so the material tells which of
    // them a model came from.
    balls_->SetSelectBall(1);
    manager_->CallChangeBall();
    EXPECT_EQ(a->objBall, modelA) << "a taken checkpoint keeps its model";
    EXPECT_EQ(Shell(*modelA), "Materials/Ball/Classic/Shell");
    ASSERT_TRUE(b->objBall);
    EXPECT_NE(b->objBall, modelB);
    EXPECT_EQ(Shell(*b->objBall), "Materials/Ball/Ember/Shell");
    EXPECT_EQ(b->objBall->transform().parent(), b->trsParentBall.get());
    // The replaced model goes back to the pool and is not destroyed.
    ExpectReturned(modelB);

    // The prize refresh after a take leaves taken ones alone too, and a race shows none.
    manager_->CallCheckBall();
    EXPECT_EQ(a->objBall, modelA);
    manager_->gameType = GameType::racing;
    manager_->CallCheckBall();
    EXPECT_FALSE(b->ball->activeSelf());
    manager_->CallChangeBall();
    EXPECT_EQ(Shell(*b->objBall), "Materials/Ball/Ember/Shell") << "no change outside normal levels";
}

TEST_F(PickupsTest, DestroyingAPieceReturnsEveryPrizeModelToItsPoolDetachedAndInactive) {
    auto piece = MakePiece();
    piece->SetCurrentLevel();
    // A is taken and B is not, so both states of a checkpoint are covered when the piece is
    // destroyed.
    auto a = Checkpoint(*piece, "A");
    a->OnCollision(ball_->ballGiro);
    RunUntil(engine::Time::time() + 0.6f);  // A's prize has risen and is hidden with its model
    // Collected before the piece goes, since the checkpoints that hold these references are
    // destroyed with it.
    const std::vector<Ref<GameObject>> models = {a->objBall, Checkpoint(*piece, "B")->objBall};

    piece->CallDestroy();
    // The piece is looked for after a full frame, so that its destruction has been carried out.
    Frame();
    EXPECT_EQ(GameObject::Find("Piece"), nullptr);
    for (const auto& model : models) ExpectReturned(model);
    const Ref<GameObject> again = balls_->PoolBallObject(-1);
    EXPECT_TRUE(again == models[0] || again == models[1]) << "handed out again, not made anew";
}

TEST_F(PickupsTest, TheTicketPrizeSpinsThenFliesIntoTheBallAndGivesATicket) {
    // Nothing selects this prize: a checkpoint set up by hand with value 1, never armed.
    auto cp = Spawn("Prefabs/Checkpoint", {0, 0, 4})->GetComponent<ObjectCheckPoint>();
    cp->value = 1;
    // Shown by hand, because arming a checkpoint leaves the ticket hidden.
    cp->ticket->SetActive(true);
    const Ref<Transform> ticket(cp->ticket->transform());
    const engine::math::Quat before = ticket->rotation();
    Frame();
    // One frame turns the ticket by 3 degrees about the vertical axis.
    EXPECT_TRUE(engine::math::ApproxEqual(ticket->rotation(), engine::math::Euler(0, 3, 0) * before));

    Roll(6);
    const float t0 = FramesUntil([&] { return cp->iscollect; });
    EXPECT_EQ(ticket->parent(), &Visual());
    EXPECT_EQ(cp->speed, 8.0f);
    EXPECT_EQ(data_->DataGameplay()->CountTicket, 1);
    EXPECT_EQ(data_->GetBall(), 0) << "the ticket is the prize, not a life";
    EXPECT_TRUE(log_.Contains("GameplayUI.SetTextTicket(1)"));

    RunUntil(t0 + 0.3f);
    // The same flight as a coin's: 1.8 above the rolling ball after 0.3 s, and finished by 0.62 s.
    ExpectNear(ticket->position(), Visual().position() + Vec3(0, 1.8f, 0));
    RunUntil(t0 + 0.62f);
    EXPECT_FALSE(cp->ticket->activeSelf());
    // Unlike a coin, the ticket is hidden and detached at the end of its flight, not destroyed.
    EXPECT_EQ(ticket->parent(), nullptr);
    EXPECT_FALSE(cp->enabled());
    // Never armed, the checkpoint has borrowed no ball model and has none to give back.
    EXPECT_FALSE(cp->objBall);
}
