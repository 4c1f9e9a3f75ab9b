/*
 * Turns the ball's remaining distance to the finish into a slider value. Init stores the starting
 * distance and raises isInit, which gates Update until CallEndGame clears it.
 */
#include "game/core/NormalLevelControl.h"

#include "engine/core/Registry.h"
#include "game/core/GameManager.h"
#include "game/play/BallBehaviour.h"
#include "game/screens/GameplayUI.h"
#include "game/screens/UIControl.h"

namespace game {

void NormalLevelControl::RegisterType() {
    engine::Registry::Register<NormalLevelControl>("NormalLevelControl")
        .Field("isInit", &NormalLevelControl::isInit)
        .Field("maxDistance", &NormalLevelControl::maxDistance)
        .Method("Init", &NormalLevelControl::Init)
        .Method("CallEndGame", &NormalLevelControl::CallEndGame);
}

// With maxDistance 200 and 150 still to go, the bar gets (200 - 150) / 200 = 0.25.
void NormalLevelControl::Update() {
    if (!isInit) return;
    // A whole way of 0 (a start on the finish) has no part covered: the bar stays at 0.
    Show(maxDistance > 0.0f ? (maxDistance - Distance()) / maxDistance : 0.0f);
}

void NormalLevelControl::Init() {
    isInit = true;
    maxDistance = Distance();
    Show(0.0f);
}

void NormalLevelControl::CallEndGame() {
    isInit = false;
}

float NormalLevelControl::Distance() {
    auto manager = GameManager::Instance();
    auto ball = BallBehaviour::GetInstance();
    // Should this 0 be what Init stores, the check of maxDistance in Update keeps the bar at 0 and
    // avoids a division by zero.
    if (!manager || !ball) return 0.0f;
    return manager->GetDistanceToFinish(ball->transform());
}

void NormalLevelControl::Show(float value) {
    if (auto ui = UIControl::Instance())
        if (ui->gameplayUI) ui->gameplayUI->ChangeSliderNormal(value);
}

}  // namespace game
