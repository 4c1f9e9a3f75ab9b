/*
 * Reads the current settings on each call, so a changed setting shows at once.
 */
#include "engine/services/Network.h"

#include "engine/services/Settings.h"

namespace engine::services {

bool Network::IsReachable() {
    return Settings::Current().network.reachable;
}

}  // namespace engine::services
