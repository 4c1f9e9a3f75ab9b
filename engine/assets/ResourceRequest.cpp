/*
 * Stores the asset and error before Complete(), so both are set on completion.
 */
#include "engine/assets/ResourceRequest.h"

namespace engine {

void ResourceRequest::Finish(std::shared_ptr<const void> asset, std::string error) {
    asset_ = std::move(asset);
    error_ = std::move(error);
    Complete();
}

}  // namespace engine
