#pragma once
// EmitterSource: what the two object sound emitters share: the positional source they add to
// their object, and their clip fields as resource paths for the registry.
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/Audio.h"

namespace game {

// A source playing `clip` once per call, fully positional, heard all round, fading linearly to
// silence at 30, with a slight Doppler shift; not played on awake.
Audio::Source AddEmitterSource(engine::GameObject& object, const Audio::Clip& clip);

// A clip field as its resource path ("" for none), and back; a path with no clip throws
// std::logic_error.
std::string ClipFieldPath(const Audio::Clip& clip);
Audio::Clip LoadClipField(const std::string& path);

}  // namespace game
