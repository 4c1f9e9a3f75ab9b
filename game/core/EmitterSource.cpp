/*
 * Builds the positional sources of the emitters and turns their clip fields into text and back. A
 * null clip and an empty path stand for each other, so an unset field survives the round trip.
 */
#include "game/core/EmitterSource.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"

namespace game {

Audio::Source AddEmitterSource(engine::GameObject& object, const Audio::Clip& clip) {
    auto s = object.AddComponent<engine::AudioSource>();
    // The emitters start their sources themselves: a pooled object switched on again stays quiet.
    s->playOnAwake = false;
    s->setClip(clip);
    s->loop = false;
    s->rolloffMode = engine::AudioRolloffMode::Linear;
    s->spatialBlend = 1.0f;
    s->spread = 360.0f;
    s->maxDistance = 30.0f;
    s->dopplerLevel = 0.1f;
    return s;
}

std::string ClipFieldPath(const Audio::Clip& clip) {
    return clip ? clip->path() : std::string();
}

Audio::Clip LoadClipField(const std::string& path) {
    if (path.empty()) return nullptr;
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    // Throwing makes a mistyped path fail at load, where a null clip would pass for an unset
    // field.
    if (!clip) throw std::logic_error("no audio clip '" + path + "'");
    return clip;
}

}  // namespace game
