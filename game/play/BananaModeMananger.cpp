#include "game/play/BananaModeMananger.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/log/Log.h"

namespace game {

void BananaModeMananger::RegisterType() {
    engine::Registry::Register<BananaModeMananger>("BananaModeMananger")
        .Method("Play", &BananaModeMananger::Play)
        .Method("ClearData", &BananaModeMananger::ClearData);
}

void BananaModeMananger::Init(engine::Transform* /*trs*/, int indexMap_) {
    engine::log::DebugText("BananaModeMananger.Init(" + std::to_string(indexMap_) + ")");
}

void BananaModeMananger::Play() {
    engine::log::DebugText("BananaModeMananger.Play()");
}

void BananaModeMananger::ClearData() {
    engine::log::DebugText("BananaModeMananger.ClearData()");
}

}  // namespace game
