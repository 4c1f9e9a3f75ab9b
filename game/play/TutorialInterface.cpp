/*
 * Gives other code static access to the tutorial's touch hints and its recording player. The
 * current instance lives in shared static state, filled by GetInstance from Start or on first
 * need, and the static calls pass their work on to touchView and recordControl. Play and StopAll
 * look the instance up themselves, while ShowSwipe and SetActive only use one already found and
 * otherwise do nothing.
 */
#include "game/play/TutorialInterface.h"

#include "engine/core/Registry.h"
#include "game/core/StaticState.h"
#include "game/play/TutorialRecordControl.h"
#include "game/play/TutorialTouchView.h"

namespace game {

namespace {
struct TutorialStatics {
    engine::Ref<TutorialInterface> instance;
    engine::Ref<engine::GameObject> parentObject;
};
TutorialStatics& S() {
    return StaticState<TutorialStatics>();
}
}  // namespace

void TutorialInterface::RegisterType() {
    engine::Registry::Register<TutorialInterface>("TutorialInterface")
        .Field("touchView", &TutorialInterface::touchView)
        .Field("recordControl", &TutorialInterface::recordControl);
}

// Registration goes through the search by name, so a TutorialInterface on an object other than the
// one found does not become the instance.
void TutorialInterface::Start() {
    GetInstance();
}

engine::Ref<TutorialInterface>& TutorialInterface::instance() {
    return S().instance;
}

engine::Ref<engine::GameObject>& TutorialInterface::parentObject() {
    return S().parentObject;
}

// Returns an empty reference when the canvas or its component is not found; nothing marks the
// failure, so the next call searches again.
engine::Ref<TutorialInterface> TutorialInterface::GetInstance() {
    TutorialStatics& s = S();
    if (s.instance) return s.instance;
    s.parentObject = engine::GameObject::Find("Tutorial Canvas");
    if (s.parentObject) s.instance = s.parentObject->GetComponent<TutorialInterface>();
    return s.instance;
}

void TutorialInterface::ShowSwipe(Vec3 startPos, Vec3 endPos, float duration, bool showHand) {
    // Read directly: before the facade's object has started there is no hint to show.
    const engine::Ref<TutorialInterface>& self = S().instance;
    if (self && self->touchView) self->touchView->ShowSwipe(startPos, endPos, duration, showHand);
}

// The two parts are handled separately, so a missing touchView does not keep the recording player
// from being switched.
void TutorialInterface::SetActive(bool active, bool showControls, bool refreshRecord) {
    const engine::Ref<TutorialInterface>& self = S().instance;
    if (!self) return;
    if (self->touchView) self->touchView->gameObject().SetActive(active);
    if (!self->recordControl) return;
    self->recordControl->gameObject().SetActive(active);
    if (refreshRecord) self->recordControl->RefreshRecording();
    // Applied even when active is false, so the controls' state follows the latest call.
    self->recordControl->ShowControls(showControls);
}

// Finds the instance if needed, so it can work before this component's Start has run.
void TutorialInterface::Play() {
    auto self = GetInstance();
    if (self && self->recordControl) self->recordControl->PlayFromResources();
}

void TutorialInterface::StopAll() {
    auto self = GetInstance();
    if (self && self->recordControl) self->recordControl->StopAll();
}

}  // namespace game
