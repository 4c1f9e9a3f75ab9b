#pragma once
// The audio module's start-up: the AudioClip asset kind (.wav), the audio phase, its reset hook
// and its component types.
namespace engine::audio {

void RegisterComponents();

}  // namespace engine::audio
