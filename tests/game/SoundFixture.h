#pragma once
// Sound for game tests: the sound manager "Audio" with twenty short clips named after their
// fields ("Audio/soundRespawn"), the cue player "AudioControl" with a source per cue and the
// packaged countdown ticks, and counts of what the null mixer's journal heard.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/core/Audio.h"
#include "game/core/AudioControl.h"

namespace sound_test {

// `seconds` of silence at 8 kHz, at the resource path "Audio/<name>".
inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds = 0.25f) {
    return std::make_shared<const engine::AudioClip>(
        "Audio/" + name, 1, 8000, std::vector<int16_t>(static_cast<size_t>(seconds * 8000)));
}

// The manager on "Audio"; it begins running on the next frame. The music clips last a few
// minutes so that seeks land inside them.
inline engine::Ref<game::Audio> MakeAudio() {
    auto a = engine::GameObject::Create("Audio")->AddComponent<game::Audio>();
    a->soundMusicMenu = Clip("soundMusicMenu", 30.0f);
    a->soundMusicGame = Clip("soundMusicGame", 140.0f);
    a->soundRollingFloor = Clip("soundRollingFloor", 2.0f);
    a->soundRollingPipe = Clip("soundRollingPipe", 2.0f);
    a->soundCollisionFloor = Clip("soundCollisionFloor");
    a->soundCollisionPipe = Clip("soundCollisionPipe");
    a->soundCollisionObject = Clip("soundCollisionObject");
    a->soundGameButton = Clip("soundGameButton");
    a->soundTrampoline = Clip("soundTrampoline");
    a->soundRespawn = Clip("soundRespawn");
    a->soundLevelFinish = Clip("soundLevelFinish");
    a->soundCheckpoint = Clip("soundCheckpoint");
    a->soundButton = Clip("soundButton");
    a->soundPoint = Clip("soundPoint");
    a->soundLife = Clip("soundLife");
    a->soundLifeMinus = Clip("soundLifeMinus");
    a->soundWildcard = Clip("soundWildcard");
    a->soundWindowOpen = Clip("soundWindowOpen");
    a->soundWindowClose = Clip("soundWindowClose");
    a->soundUnlockLevel = Clip("soundUnlockLevel");
    return a;
}

// The cue player on "AudioControl": a child source per cue with the clip "Audio/<field>" and
// `clips` of the packaged ticks (from the build's content) for the countdown.
inline engine::Ref<game::AudioControl> MakeCues(int clips = 5) {
    auto root = engine::GameObject::Create("AudioControl");
    auto cues = root->AddComponent<game::AudioControl>();
    const engine::TypeInfo* type = engine::Registry::Find("AudioControl");
    for (const char* field : {"audiButton", "audiBox", "audiCoin", "audiKey", "audiCheckpoint", "audiWin1",
                              "audiWin2", "audioSCooldown"}) {
        auto source =
            engine::GameObject::Create(field, &root->transform())->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        if (std::string(field) != "audioSCooldown") source->setClip(Clip(field));
        type->FindField(field)->Set(*cues, source);
    }
    std::vector<std::string> ticks;
    for (int i = 0; i < clips; ++i) ticks.push_back("Audio/Tick" + std::to_string(5 - i));
    type->FindField("audioClipsCoolDown")->Set(*cues, ticks);
    return cues;
}

// Journal entries of `event` ("loop", "play", "one-shot", "stop") for the clip "Audio/<clip>"
// (any clip when empty).
inline std::vector<engine::AudioJournalEntry> Heard(const std::string& event, const std::string& clip = "") {
    std::vector<engine::AudioJournalEntry> out;
    for (const auto& e : engine::AudioMixer::journal())
        if (e.event == event && (clip.empty() || e.clip == "Audio/" + clip)) out.push_back(e);
    return out;
}

}  // namespace sound_test
