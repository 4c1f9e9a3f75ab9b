#include "game/core/CoinObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"

namespace game {

void CoinObject::RegisterType() {
    engine::Registry::Register<CoinObject>("CoinObject")
        .Field("parent", &CoinObject::parent)
        .Field("col", &CoinObject::col)
        .Field("objCoin", &CoinObject::objCoin)
        .Field("speed", &CoinObject::speed);
}

void CoinObject::OnCollision(engine::Ref<engine::Transform> /*trs*/) {
    if (col) col->setEnabled(false);
    if (parent) parent->gameObject().SetActive(false);
}

}  // namespace game
