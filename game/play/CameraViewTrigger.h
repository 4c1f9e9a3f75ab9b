#pragma once
// CameraViewTrigger: a camera zone of a course piece, a trigger volume that reports every
// collider entering or leaving it, with the zone's follow mode and its object, through two
// static events; the orbit camera does the rest.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/play/CameraHorizontalFollowMode.h"

namespace game {

class CameraViewTrigger : public engine::Behaviour {
  public:
    using CameraViewTriggerHandler =
        engine::Event<CameraHorizontalFollowMode, engine::Ref<engine::GameObject>>;

    static void RegisterType();

    static CameraViewTriggerHandler& CameraViewTriggerEnterEvent();
    static CameraViewTriggerHandler& CameraViewTriggerExitEvent();
    static void CameraViewTriggerEnter(CameraHorizontalFollowMode viewType,
                                       engine::Ref<engine::GameObject> trigger);
    static void CameraViewTriggerExit(CameraHorizontalFollowMode viewType,
                                      engine::Ref<engine::GameObject> trigger);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    CameraHorizontalFollowMode cameraViewType = CameraHorizontalFollowMode::normal;
};

}  // namespace game
