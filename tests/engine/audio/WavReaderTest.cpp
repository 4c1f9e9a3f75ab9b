// Our WAV reader: integer PCM of every width it takes, and files it refuses with the reason.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/audio/WavReader.h"

using namespace engine;

// Samples come out interleaved and at 16 bits whatever the file's width, so one expected value
// serves 16, 24 and 32 bits; only 8-bit files lose precision.
TEST(WavReader, ReadsIntegerPcmOfEveryWidthTo16Bits) {
    for (int bits : {8, 16, 24, 32})
        for (int channels : {1, 2}) {
            WavData w =
                ReadWav("t.wav", Wav({.channels = channels, .rate = 22050, .bits = bits, .frames = 100}));
            EXPECT_EQ(w.channels, channels);
            EXPECT_EQ(w.frequency, 22050);
            EXPECT_EQ(w.bitsPerSample, bits);
            ASSERT_EQ(w.samples.size(), 100u * channels);
            // Frame 10, last channel: the ramp's 16-bit value (8-bit files keep its top byte).
            int expect = (10 * 37 + (channels - 1) * 1000) % 60000 - 30000;
            // The shift rounds down: in mono, frame 10 is -29630, which becomes -116 and then
            // -29696.
            if (bits == 8) expect = (expect >> 8) * 256;
            EXPECT_EQ(w.samples[10 * channels + channels - 1], expect) << bits << " bits";
        }
}

// Each case spoils a valid file of 44 header bytes and 200 sample bytes, and looks for the part of
// the message that gives the reason.
TEST(WavReader, RefusesMalformedAndTruncatedFilesNamingThem) {
    const std::string good = Wav({.frames = 100});
    // Overwrites bytes in a copy without changing its length, so the sizes in the header still
    // agree unless the patch itself changes one.
    auto with = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // 199 bytes of 16-bit samples, the header agreeing.
    std::string oddData = with(40, Le(199, 4)).substr(0, good.size() - 1);
    // The outer size has to follow the lost byte, 243 - 8 = 235. Otherwise the file would be
    // shorter than its header announces, which is the cut-short case, and not one that ends inside
    // a frame.
    oddData.replace(4, 4, Le(static_cast<uint32_t>(oddData.size() - 8), 4));
    struct Case {
        std::string bytes;
        const char* why;
    };
    // Renaming a chunk hides it while its size still leads on to the next one: LIST at 12 hides
    // the format, junk at 36 the samples, and both together leave neither. The 201 at 40 makes the
    // data chunk claim one byte more than the file has, while the outer size stays right.
    for (const Case& c : {
             Case{"", "too short for a header"},
             Case{with(0, "RIFX"), "no RIFF/WAVE header"},
             Case{good.substr(0, good.size() - 10), "cut short: the header announces"},
             Case{with(20, Le(3, 2)), "sample format is 3, not integer PCM"},
             Case{with(22, Le(0, 2)), "0 channels"},
             Case{with(24, Le(0, 4)), "a sample rate of 0"},
             Case{with(34, Le(12, 2)), "12 bits per sample"},
             Case{with(32, Le(4, 2)), "a block size of 4"},
             Case{with(28, Le(1234, 4)), "byte rate"},
             Case{with(16, Le(8, 4)), "format chunk is 8 bytes"},
             Case{with(12, "LIST"), "its sample data comes before its format chunk"},
             Case{with(36, "junk"), "no sample data chunk"},
             Case{with(12, "LIST").replace(36, 4, "junk"), "no format chunk"},
             Case{with(40, Le(201, 4)), "its 'data' chunk is cut short"},
             Case{oddData, "ends inside a sample frame"},
         }) {
        try {
            ReadWav("Audio/x.wav", c.bytes);
            // Reached only if ReadWav returned. An exception of an unrelated type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.why;
        } catch (const AudioClipError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can match only there, so this checks that the
            // message starts with the path.
            EXPECT_EQ(what.rfind("Audio/x.wav: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
}

TEST_F(AudioTest, ClipsLoadByPathAndABadOneIsAnErrorNamingItsFile) {
    auto tone = Clip("Audio/Tone");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->name(), "Tone");
    // 8000 frames at 8000 Hz are exactly one second, so the length can be compared without a
    // tolerance.
    EXPECT_EQ(tone->lengthNs(), kNanosPerSecond);
    EXPECT_EQ(tone->samples(), 8000);
    EXPECT_FALSE(Clip("Audio/Missing"));

    std::string error;
    EXPECT_FALSE(Resources::TryLoad<AudioClip>("Audio/Bad", &error));
    EXPECT_NE(error.find("Audio/Bad.wav: not a usable PCM WAV file: it is cut short"), std::string::npos)
        << error;

    // A source naming it in a template stops the template with that error; a missing clip too.
    for (auto [clip, message] :
         {std::pair{"Audio/Bad", "Audio/Bad.wav"}, {"Audio/None", "no audio clip 'Audio/None'"}}) {
        // Parse stands outside the try because it is expected to accept both texts: the clip's
        // path is resolved when the template is instantiated, not when it is read.
        auto t = Template::Parse(
            "T", "T.json",
            std::string(R"({"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": ")") +
                clip + "\"}}]}");
        try {
            Instantiate(t);
            ADD_FAILURE() << clip;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}
