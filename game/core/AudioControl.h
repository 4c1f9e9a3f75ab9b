#pragma once
// AudioControl: the cue player for interface and pickup cues, kept across scene loads. Until
// the audio platform arrives every cue is written to the debug log.
#include <string>

#include "game/core/DontDestroySingletonAbstract.h"

namespace game {

class AudioControl : public DontDestroySingletonAbstract<AudioControl> {
  public:
    static void RegisterType();

    void LateAwake() override {}
    void LateStart() override {}

    void PlayButton();
    void PlayBox();
    void PlayCoin();
    void PlayKey();
    void PlayCheckPoint();
    void PlayWin();
    void PlayCooldown(int index);
};

}  // namespace game
