#pragma once
// Reports what the player did during a run: touches, keys and app events, one line each, and the
// notes that buttons bound to Note send it (kept for the dump, each with its frame).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class RunReporter : public engine::Behaviour {
  public:
    // Registers the type with its reflected fields and methods.
    static void RegisterType();
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // Logs and keeps "frame N: what".
    void Note(const std::string& what);

    std::vector<std::string> notes;

  private:
    int touches_ = 0;
    int keys_ = 0;
};

}  // namespace game
