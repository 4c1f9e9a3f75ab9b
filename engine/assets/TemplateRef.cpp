/*
 * Resolves the path on demand: a loaded handle is reused until the path changes, a null one
 * retried.
 */
#include "engine/assets/TemplateRef.h"

#include "engine/assets/Resources.h"

namespace engine {

void TemplateRef::setPath(std::string path) {
    if (path == path_) return;
    path_ = std::move(path);
    handle_.reset();
}

TemplateHandle TemplateRef::Load() const {
    if (!handle_ && !path_.empty()) handle_ = Resources::Load(path_);
    return handle_;
}

}  // namespace engine
