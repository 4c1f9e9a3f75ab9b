/*
 * Decodes a WAV file held in memory into interleaved 16-bit samples. ReadWav checks the outer
 * header, then walks the chunks: ReadFormat validates the sample layout, and the first data chunk
 * after it is converted and returned, so nothing behind that chunk is read. The byte helpers do no
 * bounds checks of their own; their callers test sizes before reading. Every refusal goes through
 * Fail.
 */
#include "engine/audio/WavReader.h"

#include <bit>
#include <cstring>

namespace engine {

namespace {

// Little-endian whatever the host. Going through unsigned char matters: a plain char of 0xFF could
// sign-extend and set all the higher bits.
uint32_t U32(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}

uint16_t U16(const std::string& b, size_t at) {
    auto u = [&](size_t i) { return static_cast<uint16_t>(static_cast<unsigned char>(b[at + i])); };
    return static_cast<uint16_t>(u(0) | (u(1) << 8));
}

bool Tag(const std::string& b, size_t at, const char* tag) {
    return b.compare(at, 4, tag) == 0;
}

// Being noreturn lets ReadWav end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    throw AudioClipError(file + ": not a usable PCM WAV file: " + why);
}

// The tail of the PCM sub-format GUID of an extensible format chunk (after its first two bytes).
const unsigned char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    int blockAlign = 0;
};

// The caller has checked that `size` bytes lie within the file from `at`, so the size tests here
// are enough to cover the fixed offsets read.
Format ReadFormat(const std::string& file, const std::string& b, size_t at, uint32_t size) {
    if (size < 16) Fail(file, "its format chunk is " + std::to_string(size) + " bytes, fewer than 16");
    uint16_t tag = U16(b, at);
    Format f;
    f.channels = U16(b, at + 2);
    // A stored rate too big for int turns negative and is refused by the range check below.
    f.frequency = static_cast<int>(U32(b, at + 4));
    uint32_t byteRate = U32(b, at + 8);
    f.blockAlign = U16(b, at + 12);
    f.bits = U16(b, at + 14);
    if (tag == 0xFFFE) {
        if (size < 40) Fail(file, "its extensible format chunk is too short");
        // An extensible chunk keeps its real format code in the first two bytes of the sub-format
        // GUID at offset 24; the other 14 must match the tail, ending exactly at byte 40.
        if (U16(b, at + 24) != 1 || std::memcmp(b.data() + at + 26, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
            Fail(file, "its samples are not integer PCM");
    } else if (tag != 1) {
        Fail(file, "its sample format is " + std::to_string(tag) + ", not integer PCM (1)");
    }
    if (f.channels < 1 || f.channels > 8)
        Fail(file, std::to_string(f.channels) + " channels (1 to 8 are read)");
    if (f.frequency < 1 || f.frequency > 384000)
        Fail(file, "a sample rate of " + std::to_string(f.frequency));
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        Fail(file, std::to_string(f.bits) + " bits per sample (8, 16, 24 or 32 are read)");
    // For 16-bit stereo at 44100 the block must be 4 bytes and the byte rate 176400. Passing this
    // also means blockAlign is never 0, which ReadWav relies on when it divides by it.
    if (f.blockAlign != f.channels * (f.bits / 8))
        Fail(file, "a block size of " + std::to_string(f.blockAlign) + " for " + std::to_string(f.channels) +
                       " channels of " + std::to_string(f.bits) + " bits");
    if (byteRate != static_cast<uint32_t>(f.frequency) * static_cast<uint32_t>(f.blockAlign))
        Fail(file, "a byte rate of " + std::to_string(byteRate) + " that does not match its sample rate");
    return f;
}

// 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
// The wider ones keep their top two bytes and drop the rest: 24-bit 0x123456 gives 0x1234.
int16_t Sample(const char* p, int bits) {
    auto u = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    switch (bits) {
        case 8:
            return static_cast<int16_t>((static_cast<int>(u(0)) - 128) * 256);
        case 16:
            return static_cast<int16_t>(u(0) | (u(1) << 8));
        case 24:
            return static_cast<int16_t>(u(1) | (u(2) << 8));
        default:
            return static_cast<int16_t>(u(2) | (u(3) << 8));
    }
}

}  // namespace

WavData ReadWav(const std::string& file, const std::string& b) {
    if (b.size() < 12)
        Fail(file, "it is " + std::to_string(b.size()) + " bytes long, too short for a header");
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) Fail(file, "it has no RIFF/WAVE header");
    // Added in 64 bits so a size near the 32-bit limit cannot wrap. Bytes after the declared end
    // are ignored.
    const uint64_t declared = static_cast<uint64_t>(U32(b, 4)) + 8;
    if (declared > b.size())
        Fail(file, "it is cut short: the header announces " + std::to_string(declared) +
                       " bytes, the file has " + std::to_string(b.size()));
    const size_t end = static_cast<size_t>(declared);

    Format fmt;
    bool haveFormat = false;
    WavData out;
    // Steps from chunk header to chunk header: a 5-byte chunk at 12 has its body at 20 and, with
    // its pad byte, the next header at 26.
    for (size_t at = 12; at + 8 <= end;) {
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (size > end - body)
            Fail(file, "its '" + b.substr(at, 4) + "' chunk is cut short (" + std::to_string(size) +
                           " bytes announced, " + std::to_string(end - body) + " left)");
        // Only the first format chunk counts; later ones are skipped like unknown chunks.
        if (Tag(b, at, "fmt ") && !haveFormat) {
            fmt = ReadFormat(file, b, body, size);
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) Fail(file, "its sample data comes before its format chunk");
            if (size % static_cast<uint32_t>(fmt.blockAlign) != 0)
                Fail(file, "its sample data ends inside a sample frame");
            out.channels = fmt.channels;
            out.frequency = fmt.frequency;
            out.bitsPerSample = fmt.bits;
            const int bytes = fmt.bits / 8;
            // Counts single samples over all channels, not sample frames.
            const size_t count = size / static_cast<uint32_t>(bytes);
            out.samples.resize(count);
            // 16-bit samples are stored as they are kept, little-endian: a copy, not a conversion
            // each (the game's music is millions of them).
            if (fmt.bits == 16 && std::endian::native == std::endian::little)
                std::memcpy(out.samples.data(), b.data() + body, count * sizeof(int16_t));
            else
                for (size_t i = 0; i < count; ++i)
                    out.samples[i] = Sample(b.data() + body + i * bytes, fmt.bits);
            return out;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at = body + size + (size & 1u);
    }
    Fail(file, haveFormat ? "it has no sample data chunk" : "it has no format chunk");
}

}  // namespace engine
