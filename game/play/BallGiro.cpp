/*
 * Keeps a visible model in step with a ball it only reads from. Update copies the ball's position
 * each frame, while FixedUpdate hands the ball's motion to GiroTurning::Step, with `lookVelocity`
 * carrying the facing from one step to the next. Start must have found the ball before either does
 * anything, and `freezed`, set by the game's freeze events, pauses both. The showcase flag diverts
 * the physics step to a plain turn. Skins go through SkinMount, and impact effects are spawned at
 * the visual's own position.
 */
#include "game/play/BallGiro.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Wait.h"
#include "engine/tween/Tweens.h"
#include "game/core/Audio.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/StaticState.h"
#include "game/play/BallBehaviour.h"
#include "game/play/BoardIndexRacing.h"
#include "game/play/GiroTurning.h"
#include "game/play/SkinMount.h"

namespace game {

namespace {

using engine::math::Vec3;

// The lookup result shared by all callers of GetInstance. The scene is searched only while
// `instance` is empty.
struct BallGiroState {
    engine::Ref<BallGiro> instance;
    engine::Ref<engine::GameObject> parentObject;
};

// World up, used both as the showcase's turning axis and as the up direction when the visual is
// faced along `lookVelocity`.
const Vec3 kUp(0.0f, 1.0f, 0.0f);
// Where the board floats beside the ball: a fixed world offset, not one relative to the camera.
const Vec3 kBoardOffset(0.39f, 0.3f, 0.0f);
}  // namespace

// The strings are the registry's keys and are separate from the C++ names, so renaming a member
// here leaves its key as it was.
void BallGiro::RegisterType() {
    engine::Registry::Register<BallGiro>("BallGiro")
        .Field("isActive", &BallGiro::isActive)
        .Field("rotationParent", &BallGiro::rotationParent)
        .Field("particlesHit", &BallGiro::particlesHit)
        .Field("particlesPuff", &BallGiro::particlesPuff)
        .Field("lookVelocity", &BallGiro::lookVelocity)
        .Field("ball", &BallGiro::ball)
        .Field("freezed", &BallGiro::freezed)
        .Field("parentCore", &BallGiro::parentCore)
        .Field("parentBody", &BallGiro::parentBody)
        .Field("parentTire", &BallGiro::parentTire)
        .Field("objCore", &BallGiro::objCore)
        .Field("objBody", &BallGiro::objBody)
        .Field("objTire", &BallGiro::objTire)
        .Field("trsBall", &BallGiro::trsBall)
        .Field("isShowingBall", &BallGiro::isShowingBall)
        .Field("boardIndexRacing", &BallGiro::boardIndexRacing)
        .Method("Hide", &BallGiro::Hide)
        .Method("Show", &BallGiro::Show)
        .Method("ApperDelay", &BallGiro::ApperDelay)
        .Method("CallResetZero", &BallGiro::CallResetZero)
        .Method("ShowBall", &BallGiro::ShowBall)
        .Method("CancelShowBall", &BallGiro::CancelShowBall)
        .Method("ChangeText", &BallGiro::ChangeText)
        .Method("OnGameFreeze", &BallGiro::OnGameFreeze)
        .Method("OnGameUnfreeze", &BallGiro::OnGameUnfreeze);
}

// A failed search is not remembered: each call without the scene object searches again and logs
// again, so an object that appears later is still found.
engine::Ref<BallGiro> BallGiro::GetInstance() {
    BallGiroState& s = StaticState<BallGiroState>();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("BallGiro");
    if (!s.parentObject) {
        engine::log::DebugText("WTF : no instance found for BallGiro");
        return {};
    }
    s.instance = s.parentObject->GetComponent<BallGiro>();
    return s.instance;
}

// The ball is looked up once, here. If there is none, `ball` stays empty and Update and the
// rolling part of UpdateGiro return early.
void BallGiro::Start() {
    ball = BallBehaviour::GetInstance();
    EventManager::GameFreezeEvent().Subscribe(this, &BallGiro::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Subscribe(this, &BallGiro::OnGameUnfreeze);
}

void BallGiro::FixedUpdate() {
    UpdateGiro();
}

void BallGiro::Update() {
    // While frozen, the visual and the board both keep the place they had last.
    if (freezed || !isActive || !ball) return;
    const Vec3 at = ball->transform().position();
    transform().setPosition(at);
    // With the ball at (2, 1, 5) the board goes to (2.39, 1.3, 5), however the ball is turned.
    if (boardIndexRacing) boardIndexRacing->ChangePos(at + kBoardOffset);
}

// Mirrors the two subscriptions made in Start, so the events do not keep calling a destroyed
// visual. An event added there needs its counterpart here.
void BallGiro::OnDestroy() {
    EventManager::GameFreezeEvent().Unsubscribe(this, &BallGiro::OnGameFreeze);
    EventManager::GameUnfreezeEvent().Unsubscribe(this, &BallGiro::OnGameUnfreeze);
}

void BallGiro::UpdateGiro() {
    // The shop's showcase turns the model on the spot, frozen or not, and nothing else moves.
    if (isShowingBall) {
        // The axis is the world's, so the model turns about the vertical even if its parents are
        // tilted. The early return leaves `lookVelocity` as it was before the showcase.
        if (trsBall) trsBall->Rotate(kUp, 2.0f, engine::Space::World);
        return;
    }
    if (freezed || !isActive || !ball) return;
    const GiroTurning::Motion motion{ball->velocity, ball->velocityMagnitude, ball->angularVelocity,
                                     ball->heading};
    // The pivot is optional: without `rotationParent` the step is still taken, with a null pivot.
    engine::Transform* pivot = rotationParent ? &rotationParent->transform() : nullptr;
    GiroTurning::Step(motion, lookVelocity, transform(), pivot);
    // Until the first touch since the ball was placed, the visual faces the heading's right at
    // once, whatever the interpolation did.
    if (ball->initState) {
        // This must follow Step to override its result. `lookVelocity` is set along with the
        // rotation, so the next step starts from this facing and does not drift back from an older
        // one.
        lookVelocity = GiroTurning::RightOfHeading(ball->heading);
        transform().setRotation(engine::math::LookRotation(engine::math::Normalize(lookVelocity), kUp));
    }
}

// Only the model root goes off. This component stays active, so it keeps following the ball, and
// the board is left as it is.
void BallGiro::Hide() {
    if (trsBall) trsBall->gameObject().SetActive(false);
}

// The board is handled even when the model is missing. Without a GameManager the mode counts as
// not racing, which hides the board.
void BallGiro::Show() {
    if (trsBall) trsBall->gameObject().SetActive(true);
    if (!boardIndexRacing) return;
    engine::GameObject& board = boardIndexRacing->gameObject();
    auto manager = GameManager::Instance();
    const bool racing = manager && manager->gameType == GameType::racing;
    if (racing && !board.activeInHierarchy())
        board.SetActive(true);
    else if (!racing && board.activeInHierarchy())
        board.SetActive(false);
}

// Resets the pivot's local position but not its rotation, which is CallResetZero's part. The delay
// is only returned: nothing here waits for it.
float BallGiro::Appear() {
    Show();
    if (rotationParent) rotationParent->transform().setLocalPosition(Vec3(0.0f));
    return 0.11f;
}

void BallGiro::ApperDelay(float delay) {
    StartCoroutine(AppearAnimation(delay));
}

// The model is raised one frame after the call, so whatever the caller still sets in the current
// frame comes first.
engine::Routine BallGiro::AppearAnimation(float duration) {
    co_await engine::NextFrame();
    if (trsBall) {
        trsBall->setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        // The completion callback holds its own reference, so it settles the model that was
        // dropped even if `trsBall` has changed since, and it checks that this model still exists.
        engine::Ref<engine::Transform> model = trsBall;
        engine::Tweens::MoveLocal(model, Vec3(0.0f), duration)
            .SetEase(engine::Ease::InSine)
            .OnComplete({*this, [model] {
                             if (model) model->setLocalPosition(Vec3(0.0f));
                         }});
    }
    // The wait runs beside the tween and does not depend on it, so the sound plays even without a
    // model. For a duration of 0.11 it comes one frame plus 0.11 s after the call.
    co_await engine::WaitForSeconds(duration);
    Audio::PlaySoundRespawn();
}

// Clears the roll gathered on the pivot. The visual's own facing and `lookVelocity` are untouched.
void BallGiro::CallResetZero() {
    if (rotationParent) rotationParent->transform().setLocalRotation(engine::math::IdentityQuat());
}

// Both lists run core, body, tire; keep them in the same order so that each part meets its own
// mount point.
void BallGiro::ChangeBall(BallObject ballObject) {
    SkinMount::Change(ballObject, {objCore, objBody, objTire}, {parentCore, parentBody, parentTire});
}

// The flag makes UpdateGiro turn the model from the next physics step. The pivot is reset first so
// the skin is shown upright, not in the pose it had rolled to.
void BallGiro::ShowBall() {
    isShowingBall = true;
    CallResetZero();
    if (trsBall) engine::Tweens::MoveLocalY(trsBall, 0.3f, 0.5f);
}

// The flag is cleared before the model check, so rolling resumes even without a model. Resetting
// the local rotation removes the showcase's turn, which would otherwise stay as an offset under
// the rolling.
void BallGiro::CancelShowBall() {
    isShowingBall = false;
    if (!trsBall) return;
    trsBall->setLocalRotation(engine::math::IdentityQuat());
    engine::Tweens::MoveLocalY(trsBall, 0.0f, 0.5f);
}

void BallGiro::ChangeText(const std::string& v) {
    if (boardIndexRacing) boardIndexRacing->ChangeValueText(v);
}

void BallGiro::OnObjectCollision(const engine::Collision& collision, float collisionIntensity) {
    if (collision.contacts.empty()) return;
    const Vec3 p = collision.contacts.front().point;
    const Vec3 c = transform().position();
    const Vec3 at = c + 0.5f * engine::math::Normalize(p - c);
    // Under the ball means more than 0.1 below the centre and less than 0.1 away on both x and z.
    // With the centre at (0, 1, 0), a contact at (0.05, 0.5, 0) counts and one at (0.3, 0.6, 0)
    // does not.
    const bool underBall = p.y < c.y - 0.1f && std::abs(c.x - p.x) < 0.1f && std::abs(c.z - p.z) < 0.1f;
    const float strength = 0.8f * collisionIntensity;
    // Keeps the scale between 0.2 and 1. An intensity of 0.5 gives strength 0.4 and k = 0.52; from
    // 1.25 upwards k stays 1, and a negative intensity gives 0.2.
    const float k = strength < 0.0f ? 0.2f : 0.2f + 0.8f * std::min(strength, 1.0f);
    SpawnEffect(particlesHit, at, k);
    if (underBall) SpawnEffect(particlesPuff, at, k);
}

// An unset effect is skipped. Size and lifetime are multiplied on the new instance, so each system
// keeps its own proportions: a start size of 2 with k = 0.52 becomes 1.04.
void BallGiro::SpawnEffect(const engine::TemplateRef& effect, Vec3 at, float k) {
    if (!effect) return;
    auto instance = engine::Instantiate(effect, at, engine::math::IdentityQuat());
    for (const auto& system : instance->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        system->startSize *= k;
        system->startLifetime *= k;
    }
}

// The flag halts following and rolling only; tweens already started here do not read it.
void BallGiro::OnGameFreeze() {
    freezed = true;
}

void BallGiro::OnGameUnfreeze() {
    freezed = false;
}

}  // namespace game
