/*
 * Runs the loading curtain as a chain of steps handed over through fields: Loading stores the
 * scene and the end action, the closing animation calls EndIn, and the LoadScenes coroutine reads
 * both when it runs. Since they are single fields, a second Loading before the chain ends replaces
 * what the first one stored. The coming-soon notice is separate and shares only the component,
 * with its own canvas and tween sequence.
 */
#include "game/core/LoadingControl.h"

#include <memory>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "game/core/StaticState.h"

namespace game {

namespace {
struct LoadingControlState {
    engine::Ref<LoadingControl> instance;
};
}  // namespace

void LoadingControl::RegisterType() {
    using L = LoadingControl;
    engine::Registry::Register<L>("LoadingControl")
        .Field("anim", &L::anim)
        .Field("indexScenes", &L::indexScenes)
        .Field("trsLoading", &L::trsLoading)
        .Field("speedMove", &L::speedMove)
        .Field("canvasComingSoon", &L::canvasComingSoon)
        .Method("Init", &L::Init)
        .Method("EndIn", &L::EndIn)
        .Method("Deactive", &L::Deactive)
        .Method("ActiveComingSoon", &L::ActiveComingSoon)
        .Routine("LoadScenes", &L::LoadScenes);
}

engine::Ref<LoadingControl> LoadingControl::instance() {
    return StaticState<LoadingControlState>().instance;
}

void LoadingControl::Update() {
    if (!trsLoading) return;
    glm::vec3 e = trsLoading->eulerAngles();
    e.z += speedMove;
    trsLoading->setEulerAngles(e);
}

void LoadingControl::Init() {
    // The latest Init wins: an earlier curtain is no longer reachable through instance() but is
    // not destroyed here.
    StaticState<LoadingControlState>().instance = engine::Ref<LoadingControl>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void LoadingControl::Loading(int index, engine::Action action) {
    // Shown before Play, so the animation starts on an active object. Without an animator nothing
    // in this method leads on to EndIn.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    indexScenes = index;
    if (anim) anim->Play("init", 0);
    actionEnd = std::move(action);
}

void LoadingControl::EndIn() {
    StartCoroutine(LoadScenes());
}

engine::Routine LoadingControl::LoadScenes() {
    if (indexScenes != -1) {
        const std::shared_ptr<engine::SceneLoadOperation> load =
            engine::SceneManager::LoadSceneAsync(indexScenes);
        while (!load->isDone()) co_await engine::NextFrame();
        // A failed load is only logged: the curtain still opens and the end action still runs, so
        // the player is not left behind a closed screen.
        if (!load->error().empty())
            engine::log::Error("LoadingControl: scene {} did not load: {}", indexScenes, load->error());
    }
    if (anim) anim->Play("outanim", 0);
    // Runs as the opening animation starts, not when it has finished.
    if (actionEnd) actionEnd();
}

void LoadingControl::Deactive() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

bool LoadingControl::CheckActive() {
    return gameObject().activeSelf();
}

void LoadingControl::ActiveComingSoon() {
    if (!canvasComingSoon) return;
    engine::GameObject& notice = canvasComingSoon->gameObject();
    if (notice.activeSelf()) {
        // A notice that is showing without a sequence was not started from here and is left as it
        // is.
        if (!sequence.valid()) return;
        // Killed without completing, so the old sequence cannot hide the notice in the middle of
        // the new one; the alpha then goes back to 0 to let the fade start over.
        sequence.Kill(false);
        canvasComingSoon->setAlpha(0.0f);
    }
    if (!notice.activeSelf()) notice.SetActive(true);
    const engine::Ref<engine::GameObject> target(&notice);
    sequence = engine::Tweens::Sequence();
    // 0.5 s in, 1.5 s held and 0.5 s out: the notice is hidden 2.5 s after the call.
    sequence.Append(engine::UITween::Fade(canvasComingSoon, 1.0f, 0.5f))
        .AppendInterval(1.5f)
        .Append(engine::UITween::Fade(canvasComingSoon, 0.0f, 0.5f))
        .AppendCallback(engine::Action(target, [target] {
            // The notice may have been destroyed during those 2.5 s, so the reference is tested
            // again.
            if (target) target->SetActive(false);
        }));
    sequence.SetTarget(target);
}

}  // namespace game
