/*
 * Places the end portal by the same rule as the gates, so both stand alike at their anchors.
 */
#include "game/core/FinishPortal.h"

#include "engine/core/Registry.h"
#include "game/core/FinishGate.h"

namespace game {

void FinishPortal::RegisterType() {
    engine::Registry::Register<FinishPortal>("FinishPortal");
}

void FinishPortal::Init(engine::Transform* trs) {
    FinishGate::PlaceAtEnd(transform(), trs);
}

}  // namespace game
