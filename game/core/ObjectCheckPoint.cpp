#include "game/core/ObjectCheckPoint.h"

#include "engine/core/Registry.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/core/DataGameManager.h"
#include "game/core/GameManager.h"
#include "game/play/BallBehaviour.h"
#include "game/screens/UIControl.h"

namespace game {

void ObjectCheckPoint::RegisterType() {
    engine::Registry::Register<ObjectCheckPoint>("ObjectCheckPoint")
        .Field("col", &ObjectCheckPoint::col)
        .Field("startpar", &ObjectCheckPoint::startpar)
        .Field("endpar", &ObjectCheckPoint::endpar)
        .Field("iscollect", &ObjectCheckPoint::iscollect)
        .Field("lastTime", &ObjectCheckPoint::lastTime)
        .Method("Init", &ObjectCheckPoint::Init)
        .Method("CheckBall", &ObjectCheckPoint::CheckBall)
        .Method("ChangeBall", &ObjectCheckPoint::ChangeBall)
        .Method("CallDestroy", &ObjectCheckPoint::CallDestroy);
}

void ObjectCheckPoint::Init() {
    setEnabled(true);
    iscollect = false;
    if (startpar) startpar->Play(true);
    CheckBall();
}

void ObjectCheckPoint::CheckBall() {
    engine::log::DebugText("ObjectCheckPoint.CheckBall()");
}

void ObjectCheckPoint::ChangeBall() {
    engine::log::DebugText("ObjectCheckPoint.ChangeBall()");
}

void ObjectCheckPoint::CallDestroy() {
    engine::log::DebugText("ObjectCheckPoint.CallDestroy()");
}

void ObjectCheckPoint::OnCollision(engine::Ref<engine::Transform> /*trs*/) {
    if (col) col->setEnabled(false);
    if (startpar) startpar->Stop(true);
    if (endpar) endpar->Play(true);
    if (auto ball = BallBehaviour::GetInstance())
        ball->spawnTrs = engine::Ref<engine::Transform>(transform());
    iscollect = true;
    lastTime = engine::Time::time() + 0.5f;
    auto manager = GameManager::Instance();
    if (!manager || manager->gameType != GameType::normal) return;
    // Nothing is saved here: lives stay in memory until the next save.
    auto data = DataGameManager::Instance();
    const int lives = data ? data->AddBall(1) : 0;
    if (auto ui = UIControl::Instance()) ui->SetBall(lives);
}

}  // namespace game
