/*
 * Hands the map's recordings, the rival template and its own two lists to RivalSpawner, then works
 * on whatever those lists hold. Init has to run before Play, which starts only the rivals in
 * ballBehaviourCustoms at that moment; ClearData passes both lists back to RivalSpawner.
 */
#include "game/play/BananaModeMananger.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "game/names/NameGenerator.h"
#include "game/play/BallBehaviourCustom.h"
#include "game/play/RivalSpawner.h"

namespace game {

void BananaModeMananger::RegisterType() {
    using M = BananaModeMananger;
    engine::Registry::Register<M>("BananaModeMananger")
        .Field("objBallRace", &M::objBallRace)
        .Field("bananaBall", &M::bananaBall)
        .Field("ballBehaviourCustoms", &M::ballBehaviourCustoms)
        .Field("indexMap", &M::indexMap)
        .Field("listMaps", &M::listMaps)
        .Method("Play", &M::Play)
        .Method("ClearData", &M::ClearData);
}

void BananaModeMananger::Init(engine::Transform* trs, int indexMap_) {
    indexMap = indexMap_;
    auto names = NameGenerator::Instance();
    if (!names) engine::log::Error("BananaModeMananger: no NameGenerator; the rivals go unnamed");
    RivalSpawner::Spawn("BananaModeMananger", objBallRace, listMaps, indexMap, trs, bananaBall,
                        ballBehaviourCustoms, [&names](BallBehaviourCustom& rival) {
                            // The callback holds names by reference, so it may run only while Init
                            // is still active.
                            if (names) rival.ChangeTextName(names->GenerateName());
                        });
}

void BananaModeMananger::Play() {
    // Empty references are skipped, so a missing rival does not keep the others from starting.
    for (const auto& rival : ballBehaviourCustoms)
        if (rival) rival->SetIsPlaying(true);
}

void BananaModeMananger::ClearData() {
    RivalSpawner::Clear(bananaBall, ballBehaviourCustoms);
}

}  // namespace game
