#include "game/core/LoadingUI.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {

void Spin(const engine::Ref<engine::Transform>& t, float degrees) {
    if (!t) return;
    engine::math::Vec3 e = t->eulerAngles();
    e.z += degrees;
    t->setEulerAngles(e);
}

}  // namespace

void LoadingUI::RegisterType() {
    engine::Registry::Register<LoadingUI>("LoadingUI")
        .Field("canvasGroup", &LoadingUI::canvasGroup)
        .Field("trsLoading", &LoadingUI::trsLoading)
        .Field("speedMove", &LoadingUI::speedMove)
        .Field("nativeAds", &LoadingUI::nativeAds)
        .Field("trsBallUI", &LoadingUI::trsBallUI)
        .Field("_nativeAds", &LoadingUI::_nativeAds);
}

void LoadingUI::Update() {
    Spin(trsLoading, speedMove);
    Spin(trsBallUI, speedMove);
}

void LoadingUI::Load(engine::Action ac1, engine::Action ac2) {
    if (!gameObject().activeInHierarchy()) {
        gameObject().SetActive(true);
        if (nativeAds) _nativeAds = engine::Instantiate(nativeAds, &transform());
    }
    if (canvasGroup) canvasGroup->setAlpha(0.0f);
    Fade(1.0f).OnComplete(engine::Action(*this, [this, ac1, ac2] {
        if (ac1) ac1();
        Fade(0.0f).SetDelay(3.0f).OnComplete(engine::Action(*this, [this, ac2] {
            // A later call's fade-out finds the overlay already hidden: it only runs its action.
            if (gameObject().activeSelf()) {
                gameObject().SetActive(false);
                engine::Object::Destroy(_nativeAds);
            }
            if (ac2) ac2();
        }));
    }));
}

engine::Tween LoadingUI::Fade(float to) {
    // Bound to the overlay rather than to its group, so the timeline and its actions run on even
    // where a scene leaves the group out.
    const engine::Ref<engine::CanvasGroup> group = canvasGroup;
    return engine::Tweens::To<float>([group] { return group ? group->alpha() : 0.0f; },
                                     [group](float a) {
                                         if (group) group->setAlpha(a);
                                     },
                                     to, 0.3f, engine::Ref<engine::Object>(this));
}

}  // namespace game
