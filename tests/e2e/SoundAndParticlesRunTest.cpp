// A headless run of a small scene with a looping music source, one-shot cues played by an
// animation, and a particle burst: the dump shows what a player would have heard and seen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "E2eFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Writes the low `bytes` bytes of v, least significant first, as WAV headers and samples need:
// Le(8000, 4) gives 40 1F 00 00 in hex. `bytes` may be at most 4, since a shift by 32 or more is
// undefined for a 32-bit value.
std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// Mono 16-bit PCM at 8 kHz: a square wave of `seconds`.
std::string Wav(double seconds) {
    std::string data;
    // A fraction of a frame is dropped; 0.25 s gives 2000 frames, thus 4000 bytes of data.
    const int frames = static_cast<int>(seconds * 8000);
    // The sign flips every 20 frames, so a full wave takes 40 frames, or 200 Hz at this rate. The
    // cast keeps the two's complement bits of the negative level: -8000 becomes 57536, stored as
    // C0 E0.
    for (int f = 0; f < frames; ++f) data += Le(static_cast<uint16_t>((f / 20) % 2 ? 8000 : -8000), 2);
    // The fmt fields must agree with each other: one channel of 2 bytes at 8000 frames a second
    // makes 16000 bytes a second and a block of 2.
    std::string body =
        "WAVE" +
        ("fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2)) +
        "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
    // The RIFF size counts what follows it, not the 8 bytes before. For one second the body is
    // 16036 bytes and the file 16044.
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The Cues source has no clip and does not play on awake, so what it sounds comes from the
// animation's events alone. The burst's 0.5 s duration and 0.75 s lifetimes both end well within
// the 1.8 s run.
const char* kScene = R"({"objects": [
  {"name": "Listener", "components": [{"type": "AudioListener"}]},
  {"name": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "Audio/Loop", "loop": true, "volume": 0.5}}]},
  {"name": "Cues", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "Animator", "fields": {"controller": "Animations/Cues"}}]},
  {"name": "Burst", "components": [
    {"type": "ParticleSystem", "fields": {"loop": false, "duration": 0.5, "rateOverTime": 0, "bursts": [[0, 16]],
                                          "startLifetime": 0.75, "stopAction": "Disable"}}]}
]})";

// Two overlapping cues, 0.05 s apart, each 0.25 s long.
const char* kCues = R"({"states": [{"name": "cue", "clip": {"length": 2, "events": [
  {"time": 0.5, "method": "PlayOneShot", "arg": "Audio/Blip"},
  {"time": 0.55, "method": "PlayOneShot", "arg": "Audio/Blip"}]}}]})";

// SetUp lays out a complete, valid content folder for each test; a test may overwrite a file in it
// before calling Run, then reads the results through output_ and Dump.
class SoundAndParticlesRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart; the removal clears
        // what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-sound-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        // The folders come first because an ofstream does not create missing directories.
        for (const char* d : {"content/Scenes", "content/Audio", "content/Animations", "data"})
            fs::create_directories(dir_ / d);
        // The scene's place in this list, 0, is the index Run passes with --scene.
        Write("content/ProjectSettings.json", R"({"scenes": ["Scenes/Sound"], "physics": {}})");
        Write("content/Scenes/Sound.json", kScene);
        Write("content/Animations/Cues.controller.json", kCues);
        Write("content/Audio/Loop.wav", Wav(1.0));
        Write("content/Audio/Blip.wav", Wav(0.25));
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game is started. Binary mode keeps the WAV bytes unchanged.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir_ / path, std::ios::binary) << text;
    }
    // Runs the game headless on the scene; returns the exit code and keeps the output.
    int Run(const std::string& script, double seconds) {
        Write("script.txt", script);
        e2e::Result r = e2e::RunGame(
            "--scene 0 --log-level debug --seconds " + std::to_string(seconds) + " --content " +
            (dir_ / "content").string() + " --data-dir " + (dir_ / "data").string() + " --script " +
            (dir_ / "script.txt").string() + " --dump " + (dir_ / "dump.json").string());
        // Kept in the fixture so that later checks can search it and print it on failure; each Run
        // replaces it.
        output_ = r.output;
        return r.code;
    }
    // Call it after a run that wrote its dump: parse throws on an empty or incomplete text.
    json Dump() const {
        std::ifstream in(dir_ / "dump.json");
        std::stringstream ss;
        ss << in.rdbuf();
        return json::parse(ss.str());
    }
    // The result points into `dump`, so the caller must keep that object alive. Only root objects
    // of the first scene are searched; null means none has the name.
    static const json* Root(const json& dump, const std::string& name) {
        for (auto& o : dump["scenes"][0]["objects"])
            if (o["name"] == name) return &o;
        return nullptr;
    }
    // Gives the first component of the type, also as a pointer into its argument.
    static const json* Component(const json& object, const std::string& type) {
        for (auto& c : object["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }
    fs::path dir_;
    std::string output_;
};

}  // namespace

TEST_F(SoundAndParticlesRun, TheDumpShowsWhatWasHeardAndTheBurstDone) {
    // A scripted pause in the middle: no frames run, so no sound advances meanwhile.
    ASSERT_EQ(Run("1.0 focus-lost\n1.0 pause\n3.0 resume\n3.0 focus\n", 1.8), 0) << output_;
    json dump = Dump();
    // The run's 1.8 s at 80 frames a second make 144 frames; the two seconds between pause and
    // resume add none.
    ASSERT_EQ(dump["clock"]["frame"], 144);
    const json& audio = dump["audio"];
    EXPECT_EQ(audio["listener"], "Listener");

    // The checks below go by index, so they rely on the sources being listed in scene order, Music
    // before Cues.
    ASSERT_EQ(audio["sources"].size(), 2u);
    const json& music = audio["sources"][0];
    EXPECT_EQ(music["source"], "Music");
    EXPECT_EQ(music["clip"], "Audio/Loop");
    EXPECT_EQ(music["playing"], true);
    EXPECT_NEAR(music["time"].get<double>(), 0.8, 1e-6);  // 1.8 s of a 1 s loop
    EXPECT_EQ(music["heard"]["volume"], 0.5);
    const json& cues = audio["sources"][1];
    EXPECT_EQ(cues["source"], "Cues");
    // The second cue starts at 0.55 s and lasts 0.25 s, so both have ended by 0.8 s.
    EXPECT_EQ(cues["playing"], false);
    EXPECT_TRUE(cues["oneShots"].empty());

    // The journal is compared as a whole, so an extra entry, for instance one caused by the pause,
    // fails as surely as a missing one.
    json expected = json::array();
    expected.push_back({{"frame", 0},
                        {"event", "loop"},
                        {"source", "Music"},
                        {"clip", "Audio/Loop"},
                        {"volume", 0.5},
                        {"pitch", 1},
                        {"time", 0}});
    // The event at 0.5 s falls on frame 40, at 80 frames a second.
    expected.push_back({{"frame", 40},
                        {"event", "one-shot"},
                        {"source", "Cues"},
                        {"clip", "Audio/Blip"},
                        {"volume", 1},
                        {"pitch", 1},
                        {"time", 0}});
    // 0.55 s is frame 44. The first cue sounds until 0.75 s, so this one must be added beside it
    // and get its own entry.
    expected.push_back({{"frame", 44},
                        {"event", "one-shot"},
                        {"source", "Cues"},
                        {"clip", "Audio/Blip"},
                        {"volume", 1},
                        {"pitch", 1},
                        {"time", 0}});
    EXPECT_EQ(audio["journal"], expected);
    EXPECT_NE(output_.find("audio: frame 44 one-shot 'Cues' clip 'Audio/Blip' volume 1 pitch 1"),
              std::string::npos)
        << output_;

    // The burst played once and is done: its stop action switched its object off.
    const json* burst = Root(dump, "Burst");
    ASSERT_TRUE(burst);
    // The object is switched off, not destroyed, so it can still be found in the dump.
    EXPECT_EQ((*burst)["activeSelf"], false);
    const json* ps = Component(*burst, "ParticleSystem");
    ASSERT_TRUE(ps);
    EXPECT_EQ((*ps)["fields"]["isPlaying"], false);
    EXPECT_EQ((*ps)["fields"]["particleCount"], 0);
    const json* animator = Component(*Root(dump, "Cues"), "Animator");
    EXPECT_EQ((*animator)["fields"]["state"], "cue");
    EXPECT_EQ(output_.find("MissingReference"), std::string::npos) << output_;
}

TEST_F(SoundAndParticlesRun, AMalformedClipStopsTheRunNamingTheFile) {
    // Replaces the good clip from SetUp. The first 100 bytes hold the 44-byte header and 56 bytes
    // of samples, while the header still announces 16000.
    Write("content/Audio/Loop.wav", Wav(1.0).substr(0, 100));
    EXPECT_EQ(Run("", 0.1), 1);
    EXPECT_NE(output_.find("Audio/Loop.wav: not a usable PCM WAV file: it is cut short"), std::string::npos)
        << output_;
}
