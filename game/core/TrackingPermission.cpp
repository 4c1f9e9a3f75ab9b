/*
 * Applies the frame-rate target and the sleep setting once, in Start. RegisterNotification does
 * nothing but is registered by name, so a lookup of that name still finds a method.
 */
#include "game/core/TrackingPermission.h"

#include "engine/app/Application.h"
#include "engine/core/Registry.h"

namespace game {

namespace {
constexpr int kFrameRate = 80;
constexpr int kNeverSleep = -1;
}  // namespace

void TrackingPermission::RegisterType() {
    engine::Registry::Register<TrackingPermission>("TrackingPermission")
        .Method("RegisterNotification", &TrackingPermission::RegisterNotification);
}

void TrackingPermission::Start() {
    engine::Application::setTargetFrameRate(kFrameRate);
    engine::Application::setSleepTimeout(kNeverSleep);
}

}  // namespace game
