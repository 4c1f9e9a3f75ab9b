#pragma once
// AudioListener: the ears of the scene, at its transform (right is its +X). The first one that is
// on (in creation order) hears every source; with none, nothing is heard. `volume` is the master
// volume of everything heard.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioListener final : public Behaviour {
  public:
    AudioListener() = default;
    ~AudioListener() override;
    // Registers the type.
    static void RegisterType();

    // The listener that hears (null when none is on).
    static Ref<AudioListener> active();
    static float volume();
    static void setVolume(float v);  // 0..1
    static void Reset();

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
