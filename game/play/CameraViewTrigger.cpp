/*
 * Turns the collider callbacks of every zone into two shared events. The callbacks add the zone's
 * own mode and object and call the static functions, which fire the matching event; listeners
 * subscribe through the two accessors and need no zone instance to do so.
 */
#include "game/play/CameraViewTrigger.h"

#include "engine/core/Registry.h"
#include "game/core/StaticState.h"

namespace game {

namespace {
struct ZoneEvents {
    CameraViewTrigger::CameraViewTriggerHandler enter, exit;
};
// Accessors and firing functions all come through here, so listeners and zones meet on the same
// pair of events.
ZoneEvents& E() {
    return StaticState<ZoneEvents>();
}
}  // namespace

void CameraViewTrigger::RegisterType() {
    engine::Registry::Enum<CameraHorizontalFollowMode>("CameraHorizontalFollowMode",
                                                       {{"normal", CameraHorizontalFollowMode::normal},
                                                        {"fix", CameraHorizontalFollowMode::fix},
                                                        {"slow", CameraHorizontalFollowMode::slow}});
    engine::Registry::Register<CameraViewTrigger>("CameraViewTrigger")
        .Field("cameraViewType", &CameraViewTrigger::cameraViewType);
}

CameraViewTrigger::CameraViewTriggerHandler& CameraViewTrigger::CameraViewTriggerEnterEvent() {
    return E().enter;
}
CameraViewTrigger::CameraViewTriggerHandler& CameraViewTrigger::CameraViewTriggerExitEvent() {
    return E().exit;
}

// Being static, it can also be called without a zone; the mode and object given reach the
// listeners as they are.
void CameraViewTrigger::CameraViewTriggerEnter(CameraHorizontalFollowMode viewType,
                                               engine::Ref<engine::GameObject> trigger) {
    E().enter.Fire(viewType, trigger);
}

void CameraViewTrigger::CameraViewTriggerExit(CameraHorizontalFollowMode viewType,
                                              engine::Ref<engine::GameObject> trigger) {
    E().exit.Fire(viewType, trigger);
}

// Whatever collider entered or left is not examined.
void CameraViewTrigger::OnTriggerEnter(engine::Collider&) {
    CameraViewTriggerEnter(cameraViewType, engine::Ref<engine::GameObject>(gameObject()));
}

// Sends the mode held on leaving, so a cameraViewType changed in between makes the exit report
// differ from the enter report.
void CameraViewTrigger::OnTriggerExit(engine::Collider&) {
    CameraViewTriggerExit(cameraViewType, engine::Ref<engine::GameObject>(gameObject()));
}

}  // namespace game
