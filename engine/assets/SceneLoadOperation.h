#pragma once
// SceneLoadOperation: an asynchronous scene load. The scene file is read in the service-results
// phase of the next frame (progress 0.9); the scene is activated in the scene-activation phase
// of that frame, or of the first later frame on which allowSceneActivation is true; the
// operation is then done. A scene that cannot be loaded completes the operation with error()
// set and leaves the current scene as it is.
#include <memory>
#include <string>

#include "engine/time/AsyncOperation.h"

namespace engine {

struct TemplatePlan;

class SceneLoadOperation : public AsyncOperation {
  public:
    explicit SceneLoadOperation(int buildIndex);
    ~SceneLoadOperation() override;

    bool allowSceneActivation = true;

    int buildIndex() const { return buildIndex_; }
    const std::string& error() const { return error_; }

  private:
    friend class SceneManager;
    int buildIndex_;
    std::string error_;
    std::unique_ptr<TemplatePlan> plan_;  // set once the scene file is read
};

}  // namespace engine
