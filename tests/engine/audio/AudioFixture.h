/*
 * Builds small WAV files and runs audio tests against them. Wav makes a file's bytes in memory;
 * AudioTest writes such files to a temporary directory, makes that the resource root and steps one
 * frame, so a test body starts with frame 0 done. A derived fixture adds its own clips with Write
 * after this SetUp, since the directory must exist by then. TearDown compares the logged errors
 * with forgiven_, lets the core fixture finish, and only then resets the root and deletes the
 * files.
 */
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/CoreFixture.h"
#include "engine/assets/AssetsModule.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/log/Log.h"

// A PCM WAV file: `frames` frames of a ramp, with the header fields given.
struct WavSpec {
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int frames = 8000;
    uint16_t format = 1;
};

// Cuts v into bytes, lowest first, as RIFF stores numbers: Le(8000, 2) gives 0x40 0x1F. Higher
// bytes that do not fit are dropped, and bytes may be at most 4, the width of v.
inline std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

inline std::string Wav(const WavSpec& w) {
    const int block = w.channels * w.bits / 8;
    std::string data;
    for (int f = 0; f < w.frames; ++f)
        for (int c = 0; c < w.channels; ++c) {
            int32_t v = (f * 37 + c * 1000) % 60000 - 30000;  // a 16-bit value, stored at the file's width
            // 8-bit WAV samples are unsigned around 128, wider ones signed: -30000 shifts down to
            // -118 and is stored as 10. A 24-bit file holds the value moved up 8 bits, with a zero
            // low byte.
            if (w.bits == 8)
                data += Le(static_cast<uint32_t>((v >> 8) + 128), 1);
            else
                data += Le(static_cast<uint32_t>(v) << (w.bits - 16), w.bits / 8);
        }
    // With this 16-byte format chunk at byte 12, the data chunk starts at 36 and the samples at
    // 44. The malformed-file cases in WavReaderTest.cpp patch fields by these offsets.
    std::string fmt = "fmt " + Le(16, 4) + Le(w.format, 2) + Le(w.channels, 2) + Le(w.rate, 4) +
                      Le(static_cast<uint32_t>(w.rate * block), 4) + Le(block, 2) + Le(w.bits, 2);
    std::string body = "WAVE" + fmt + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

// The core fixture with the audio module and a content root of generated clips:
// Audio/Tone (1 s), Audio/Blip (0.25 s), Audio/Bad (cut short).
class AudioTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::assets::RegisterComponents();
        engine::audio::RegisterComponents();
        namespace fs = std::filesystem;
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        root_ = fs::temp_directory_path() / ("skyroll-audio-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "Audio");
        Write("Audio/Tone.wav", Wav({}));
        Write("Audio/Blip.wav", Wav({.frames = 2000}));
        Write("Audio/Bad.wav", Wav({}).substr(0, 400));
        engine::Resources::SetRoot(root_.string());
        Frame();  // frame 0: sources started now advance from frame 1, 12.5 ms a frame
    }
    void TearDown() override {
        // The count must match exactly: a test that sets forgiven_ also fails when fewer errors
        // are logged.
        EXPECT_EQ(log_.CountAtLeast(spdlog::level::err), forgiven_);
        CoreTest::TearDown();  // checks the callback failures
        engine::Resources::SetRoot("content");
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(root_ / path, std::ios::binary) << bytes;
    }
    static std::shared_ptr<const engine::AudioClip> Clip(const std::string& path) {
        return engine::Resources::Load<engine::AudioClip>(path);
    }
    static int frame() { return engine::Time::state().frame; }
    void RunTo(int n) {
        while (frame() < n) Frame();
    }
    std::filesystem::path root_;
    engine::log::Capture log_;
    size_t forgiven_ = 0;
};
