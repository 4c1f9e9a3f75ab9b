#pragma once
// AudioControl: the cue player, kept across scene loads (a later copy destroys its object). Each
// interface and pickup cue restarts its own source, only while sound is on; the banana
// countdown's ticks play as one-shots of their clips whatever the switch.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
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
    // Index 0 to 4 for the numbers 5 to 1; past the clip list nothing plays.
    void PlayCooldown(int index);

  private:
    // Set with the scene.
    engine::Ref<engine::AudioSource> audiButton;
    engine::Ref<engine::AudioSource> audiBox;
    engine::Ref<engine::AudioSource> audiCoin;
    engine::Ref<engine::AudioSource> audiKey;
    engine::Ref<engine::AudioSource> audiCheckpoint;
    engine::Ref<engine::AudioSource> audiWin1;
    engine::Ref<engine::AudioSource> audiWin2;
    engine::Ref<engine::AudioSource> audioSCooldown;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClipsCoolDown;

    std::vector<std::string> coolDownPaths() const;
    void setCoolDownPaths(const std::vector<std::string>& paths);
    static void Restart(const engine::Ref<engine::AudioSource>& source);
};

}  // namespace game
