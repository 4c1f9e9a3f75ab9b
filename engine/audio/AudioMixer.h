#pragma once
// AudioMixer: the null mixer. It plays nothing aloud: in the audio phase it advances the play
// positions of every source that is on (AudioSource::Advance), tracks how sources and the
// listener move, and keeps a journal of what it was asked to play, so a headless run shows what
// a player would hear. Each entry (frame, event, the source's object path, clip, volume, pitch;
// events "play", "loop", "one-shot", "pause", "resume", "stop") is also written to the debug log,
// and the dump's "audio" section lists the listener, every source's state and the journal.
// A windowed frontend mixes the same voices aloud from Heard(), through an AudioOutput.
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// Where the voices are heard aloud (the windowed frontend's sound device). In the audio phase,
// after the sources and the listener are tracked and before play positions advance, the mixer
// asks it to render the sound of the frame up to `now` (the unscaled clock).
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void Mix(int64_t now) = 0;
};

struct AudioJournalEntry {
    int frame = 0;
    std::string event;
    std::string source;  // the source's object path in its scene ("Root/Child")
    std::string clip;    // resource path
    float volume = 0.0f;
    float pitch = 1.0f;
    float time = 0.0f;  // the clip voice's position, seconds (0 for a one-shot, which starts at 0)
};

// How one voice of a source reaches the listener.
struct HeardVoice {
    float volume = 0.0f;  // after distance, mute and the master volume
    float pan = 0.0f;     // -1 left .. 1 right
    float pitch = 1.0f;   // with the Doppler shift
};

class AudioMixer {
  public:
    // The frame loop's audio phase.
    static void Update();

    // The sources that are on, in creation order.
    static const std::vector<AudioSource*>& sources();
    // How a voice of `source` at `voiceVolume` (the source's volume, × a one-shot's scale) is heard.
    static HeardVoice Heard(const AudioSource& source, float voiceVolume);

    // The journal, oldest first; it keeps the last kJournalSize entries and counts the rest.
    static constexpr size_t kJournalSize = 4096;
    static const std::deque<AudioJournalEntry>& journal();
    static uint64_t journalDropped();
    static void Record(AudioJournalEntry entry);

    // The output that plays the voices aloud (null: none, as headless). Not owned.
    static void SetOutput(AudioOutput* output);
    static AudioOutput* output();

    // The dump's "audio" section.
    static nlohmann::ordered_json DumpSection();

    // Internal: sources join while on.
    static void Join(AudioSource& s);
    static void Leave(AudioSource& s);
    static void Reset();
};

}  // namespace engine
