/*
 * Keeps the listeners that are on in one process-wide list sorted by instance ID, whose front is
 * the one that hears, and holds the master volume beside it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Live() {
    static std::vector<AudioListener*> list;
    return list;
}
float& Master() {
    static float v = 1.0f;
    return v;
}
void Forget(AudioListener* l) {
    auto& list = Live();
    list.erase(std::remove(list.begin(), list.end(), l), list.end());
}
}  // namespace

void AudioListener::RegisterType() {
    Registry::Register<AudioListener>("AudioListener");
}

AudioListener::~AudioListener() {
    Forget(this);
}

void AudioListener::OnLiveChanged(bool live) {
    // Removing first makes a repeated switch-on harmless: the listener cannot appear twice.
    Forget(this);
    if (!live) return;
    auto& list = Live();
    // Inserting before the first higher ID keeps the order: 5 joining 3 and 8 gives 3, 5, 8.
    auto at = std::find_if(list.begin(), list.end(),
                           [this](const AudioListener* l) { return l->GetInstanceID() > GetInstanceID(); });
    list.insert(at, this);
}

Ref<AudioListener> AudioListener::active() {
    return Live().empty() ? Ref<AudioListener>() : Ref<AudioListener>(Live().front());
}

float AudioListener::volume() {
    return Master();
}

void AudioListener::setVolume(float v) {
    Master() = std::clamp(v, 0.0f, 1.0f);
}

void AudioListener::Reset() {
    Master() = 1.0f;
}

}  // namespace engine
