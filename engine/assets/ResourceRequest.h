#pragma once
// ResourceRequest: an asynchronous load by path. It completes on the main thread in the
// service-results phase of the frame after the request (so never inside the call that made
// it); `asset()` is then the template, or null with `error()` saying why.
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/Template.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

class ResourceRequest : public AsyncOperation {
  public:
    ResourceRequest(std::type_index type, std::string path) : type_(type), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Empty on success; otherwise why nothing was loaded (missing or malformed).
    const std::string& error() const { return error_; }
    // The loaded template (null for other asset types, before completion and on failure).
    TemplateHandle asset() const { return Get<Template>(); }
    template <class T>
    std::shared_ptr<const T> Get() const {
        if (type_ != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<const T>(asset_);
    }

    // Main thread, by Resources.
    std::type_index type() const { return type_; }
    void Finish(std::shared_ptr<const void> asset, std::string error);

  private:
    std::type_index type_;
    std::string path_;
    std::string error_;
    std::shared_ptr<const void> asset_;
};

}  // namespace engine
