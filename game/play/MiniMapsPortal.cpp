/*
 * Switches between the normal map and a mini map when the ball enters the trigger. The current
 * game type picks the direction, UIControl makes the switch, and the skybox is then set from the
 * world catalogue or from the mini-map sky drawn on entry.
 */
#include "game/play/MiniMapsPortal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "game/core/DataWorldmapManager.h"
#include "game/core/GameManager.h"
#include "game/screens/UIControl.h"
#include "game/services/AdsControl.h"

namespace game {

namespace {

// A null path means the id was not found.
void SetSky(const std::string* path, const char* what, int id) {
    if (path)
        engine::RenderSettings::setSkybox(*path);
    else
        engine::log::Warn("MiniMapsPortal: no {} {} in the catalogue; the sky stays as it is", what, id);
}

}  // namespace

void MiniMapsPortal::RegisterType() {
    using P = MiniMapsPortal;
    engine::Registry::Register<P>("MiniMapsPortal")
        .Property("numSkybox", &P::NumSkybox, &P::SetNumSkybox)
        .Method("ChangeMiniMaps", &P::ChangeMiniMaps)
        .Method("ChangeNormal", &P::ChangeNormal);
}

void MiniMapsPortal::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name != "TheBall") return;
    if (auto ads = AdsControl::instance()) ads->ShowForceAds(AdsControl::AddButton::gameplay_portal);
    auto worlds = DataWorldmapManager::Instance();
    // The sky is drawn before the direction is known, so leaving a mini map changes numSkybox too.
    const int skies = worlds ? static_cast<int>(worlds->miniWorlmaps.size()) : 0;
    // With no mini-map skies there is nothing to draw, and the mini map keeps the current sky.
    if (skies > 0) numSkybox = engine::math::Random::Range(0, skies);
    auto manager = GameManager::Instance();
    // Without a manager the ball is taken to be on the normal map and goes to a mini map.
    if (manager && manager->GetGameType() == GameType::portal) {
        ChangeNormal();
        // The map has already been switched by now; only the sky is left alone.
        if (!worlds) return;
        const int world = worlds->GetCurrentSkybox();
        const BaseWorldmap* entry = worlds->BaseWorldDic().Find(world);
        SetSky(entry ? &entry->materialSkyBox : nullptr, "world", world);
    } else {
        ChangeMiniMaps();
        // A count of zero also covers a missing `worlds`, so the pointer can be used below.
        if (skies == 0) return;
        const MiniWorlmap* sky = worlds->MiniWorldDic().Find(numSkybox);
        SetSky(sky ? &sky->materialSkybox : nullptr, "mini-map sky", numSkybox);
    }
}

void MiniMapsPortal::ChangeMiniMaps() {
    if (auto ui = UIControl::Instance()) ui->PlayMiniMap();
}

void MiniMapsPortal::ChangeNormal() {
    if (auto ui = UIControl::Instance()) ui->PlayNormalMap();
}

}  // namespace game
