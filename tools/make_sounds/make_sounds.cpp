// make_sounds: writes the game's packaged sounds, mono 16-bit PCM WAV files, into <out>/Audio:
//
//     make_sounds <out>
//
// Every clip is synthesised from the tables below (tones, sweeps, noise bursts, two rolling loops,
// a platform's movement loop, a boulder's rumble and two music loops), so the bytes depend on this file
// alone: the arithmetic is plain IEEE double (our own sine and envelopes, no library maths) and the noise
// comes from a seeded xorshift generator, so every machine makes the same files.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// sin(2 pi cycles), by range reduction and a Taylor series good to about 1e-10.
double Sine(double cycles) {
    double x = cycles - std::floor(cycles);
    if (x >= 0.5) x -= 1.0;
    double t = x * 2.0 * kPi;
    if (t > kPi / 2) t = kPi - t;
    if (t < -kPi / 2) t = -kPi - t;
    const double t2 = t * t;
    return t * (1 - t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72 * (1 - t2 / 110 * (1 - t2 / 156))))));
}

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

int Frames(double seconds) {
    return static_cast<int>(seconds * kRate + 0.5);
}

// A strike: a short linear attack, then (1 - u)^power down to silence at `length`.
double Strike(double t, double length, double attack = 0.004, int power = 3) {
    if (t < 0 || t >= length) return 0.0;
    if (t < attack) return t / attack;
    double u = 1.0 - (t - attack) / (length - attack);
    double v = 1.0;
    for (int i = 0; i < power; ++i) v *= u;
    return v;
}

// Adds a tone gliding linearly from f0 to f1 over `length`, starting at `start`, with a few
// harmonics (amplitudes in `harmonics`, the first is the fundamental) and a strike envelope.
void AddTone(Samples& out, double start, double length, double f0, double f1, double gain,
             std::vector<double> harmonics = {1.0}, int power = 3, double attack = 0.004) {
    const int first = Frames(start), count = Frames(length);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = f0 + (f1 - f0) * (t / length);
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * Sine(phase * static_cast<double>(h + 1));
        out[first + i] += gain * Strike(t, length, attack, power) * v;
        phase += f / kRate;
    }
}

// Adds a burst of noise through a one-pole low-pass (0 < smooth < 1: higher is darker).
void AddNoise(Samples& out, double start, double length, double gain, double smooth, uint32_t seed,
              int power = 3) {
    const int first = Frames(start), count = Frames(length);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0);
    Noise n(seed);
    double y = 0.0;
    for (int i = 0; i < count; ++i) {
        y = smooth * y + (1.0 - smooth) * n.Next();
        out[first + i] += gain * Strike(static_cast<double>(i) / kRate, length, 0.002, power) * y;
    }
}

// A loop of `seconds` whose end runs into its start: the clip is made `fade` longer and its tail
// is mixed into its head.
Samples Loop(double seconds, double fade, const std::function<double(int)>& sample) {
    const int n = Frames(seconds), f = Frames(fade);
    Samples out(n);
    for (int i = 0; i < n; ++i) out[i] = sample(i);
    for (int i = 0; i < f; ++i) {
        const double w = static_cast<double>(i) / f;
        out[i] = out[i] * w + sample(n + i) * (1.0 - w);
    }
    return out;
}

double Note(int semitonesFromA4) {
    // 2^(1/12) by repeated multiplication keeps the maths our own.
    double f = 440.0;
    const double step = 1.0594630943592953;
    for (int i = 0; i < semitonesFromA4; ++i) f *= step;
    for (int i = 0; i > semitonesFromA4; --i) f /= step;
    return f;
}

// ---- the rolling loops ---------------------------------------------------------------------

Samples RollingFloor() {
    Noise n(11);
    std::vector<double> noise(Frames(2.5));
    double lp1 = 0, lp2 = 0;
    for (double& v : noise) {
        lp1 = 0.92 * lp1 + 0.08 * n.Next();
        lp2 = 0.85 * lp2 + 0.15 * lp1;
        v = lp2;
    }
    return Loop(2.0, 0.25, [&](int i) {
        const double t = static_cast<double>(i) / kRate;
        const double rumble = 0.35 * Sine(55.0 * t) + 0.15 * Sine(110.0 * t + 0.25);
        const double wobble = 0.8 + 0.2 * Sine(2.0 * t);
        return 0.55 * wobble * (3.0 * noise[i] + rumble);
    });
}

Samples RollingPipe() {
    Noise n(23);
    std::vector<double> noise(Frames(2.5));
    const int delay = Frames(0.0045);  // a hollow ring near 220 Hz
    double lp = 0;
    for (size_t i = 0; i < noise.size(); ++i) {
        lp = 0.7 * lp + 0.3 * n.Next();
        const double echo = static_cast<int>(i) >= delay ? noise[i - delay] : 0.0;
        noise[i] = lp + 0.82 * echo;
    }
    return Loop(2.0, 0.25, [&](int i) {
        const double t = static_cast<double>(i) / kRate;
        return 0.35 * (0.8 + 0.2 * Sine(3.0 * t)) * noise[i];
    });
}

// A moving platform's hum: a low motor tone with a soft whir, its pitch wavering a little.
Samples PlatformMove() {
    Noise n(37);
    std::vector<double> whir(Frames(2.5));
    double lp = 0;
    for (double& v : whir) {
        lp = 0.95 * lp + 0.05 * n.Next();
        v = lp;
    }
    return Loop(2.0, 0.25, [&](int i) {
        const double t = static_cast<double>(i) / kRate;
        const double motor =
            0.3 * Sine(70.0 * t + 0.02 * Sine(1.5 * t)) + 0.15 * Sine(140.0 * t) + 0.06 * Sine(210.0 * t);
        return 0.6 * (motor + 2.0 * whir[i]);
    });
}

// A boulder's roll: stone grinding over a floor, darker and slower than the ball's loop, with a
// 40 Hz rumble that swells a little twice a second.
Samples BoulderRumble() {
    Noise n(61);
    std::vector<double> grind(Frames(2.5));
    double lp1 = 0, lp2 = 0;
    for (double& v : grind) {
        lp1 = 0.96 * lp1 + 0.04 * n.Next();
        lp2 = 0.9 * lp2 + 0.1 * lp1;
        v = lp2;
    }
    return Loop(2.0, 0.25, [&](int i) {
        const double t = static_cast<double>(i) / kRate;
        const double rumble = 0.4 * Sine(40.0 * t) + 0.2 * Sine(80.0 * t + 0.1);
        const double swell = 0.75 + 0.25 * Sine(2.0 * t);
        return 0.6 * swell * (5.0 * grind[i] + rumble);
    });
}

// ---- the music -------------------------------------------------------------------------------

// Chords as semitones from A4 of their root, third and fifth.
struct Chord {
    int root, third, fifth;
};

// One bar of music at `bpm`, four beats: a pad of the chord, an arpeggio of eighths, a bass on
// each beat and, when `drums`, a kick on beats 1 and 3 and a hat on the off-beats.
void AddBar(Samples& out, double start, double bpm, const Chord& c, double gain, bool drums, int variation,
            uint32_t seed) {
    const double beat = 60.0 / bpm;
    for (int k : {c.root, c.third, c.fifth})
        AddTone(out, start, 4 * beat, Note(k - 12), Note(k - 12), 0.07 * gain, {1.0, 0.3}, 1, 0.3);
    const int pattern[4][8] = {{0, 1, 2, 1, 0, 1, 2, 1},
                               {0, 2, 1, 2, 0, 2, 1, 3},
                               {2, 1, 0, 1, 2, 3, 2, 1},
                               {0, 1, 2, 3, 2, 1, 0, 2}};
    for (int e = 0; e < 8; ++e) {
        const int which = pattern[variation % 4][e];
        const int semis = which == 0 ? c.root : which == 1 ? c.third : which == 2 ? c.fifth : c.root + 12;
        AddTone(out, start + e * beat / 2, beat / 2, Note(semis), Note(semis), 0.12 * gain, {1.0, 0.2, 0.1},
                3);
    }
    for (int b = 0; b < 4; ++b)
        AddTone(out, start + b * beat, beat * 0.9, Note(c.root - 24), Note(c.root - 24), 0.18 * gain,
                {1.0, 0.5, 0.25}, 2);
    if (!drums) return;
    for (int b = 0; b < 4; ++b) {
        if (b % 2 == 0) AddTone(out, start + b * beat, 0.18, 120.0, 45.0, 0.35 * gain, {1.0}, 2, 0.002);
        AddNoise(out, start + (b + 0.5) * beat, 0.05, 0.08 * gain, 0.1, seed + static_cast<uint32_t>(b), 2);
    }
}

// Music of whole bars of `bars` chords, repeated to fill `seconds` (a whole number of bars).
Samples Music(double seconds, double bpm, const std::vector<Chord>& bars, double gain, bool drums) {
    const double bar = 4 * 60.0 / bpm;
    const int count = static_cast<int>(seconds / bar + 0.5);
    // One extra bar rings into the loop's start.
    Samples raw;
    for (int i = 0; i <= count; ++i) {
        const int section = (i / static_cast<int>(bars.size())) % 4;
        AddBar(raw, i * bar, bpm, bars[i % bars.size()], gain, drums && section != 3, section,
               1000u + static_cast<uint32_t>(i));
    }
    const int n = Frames(count * bar);
    raw.resize(n + Frames(bar), 0.0);
    Samples out(raw.begin(), raw.begin() + n);
    for (int i = n; i < static_cast<int>(raw.size()); ++i) out[i - n] += raw[i];
    return out;
}

// ---- files ------------------------------------------------------------------------------------

void Le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::string Wav(const Samples& samples) {
    std::string data;
    data.reserve(samples.size() * 2);
    for (double v : samples) {
        const double c = v > 1.0 ? 1.0 : v < -1.0 ? -1.0 : v;
        const double scaled = c * 32767.0;
        Le(data, static_cast<uint16_t>(static_cast<int16_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5)), 2);
    }
    std::string out = "RIFF";
    Le(out, static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    Le(out, 16, 4);
    Le(out, 1, 2);  // integer PCM
    Le(out, 1, 2);  // mono
    Le(out, kRate, 4);
    Le(out, kRate * 2, 4);
    Le(out, 2, 2);
    Le(out, 16, 2);
    out += "data";
    Le(out, static_cast<uint32_t>(data.size()), 4);
    return out + data;
}

struct Clip {
    const char* name;
    std::function<Samples()> make;
};

Samples One(const std::function<void(Samples&)>& build) {
    Samples s;
    build(s);
    return s;
}

std::vector<Clip> Clips() {
    const Chord C{-9, -5, -2}, Am{0, 3, 7}, F{-4, 0, 3}, G{-2, 2, 5}, Em{-5, -2, 2}, Dm{-7, -4, 0};
    return {
        // The sound manager's twenty clips.
        {"MusicMenu",
         [=] {
             return Music(24.0, 80.0, {C, Am, F, G}, 0.8, false);
         }},
        {"MusicGame",
         [=] {
             return Music(144.0, 120.0, {Am, F, C, G, Am, Dm, Em, Am}, 0.7, true);
         }},
        {"RollingFloor", RollingFloor},
        {"RollingPipe", RollingPipe},
        {"CollisionFloor",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.16, 140, 50, 0.7, {1.0, 0.3}, 3, 0.001);
                 AddNoise(s, 0, 0.06, 0.3, 0.6, 31);
             });
         }},
        {"CollisionPipe",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.45, 520, 520, 0.25, {1.0}, 4, 0.001);
                 AddTone(s, 0, 0.35, 1230, 1230, 0.15, {1.0}, 4, 0.001);
                 AddTone(s, 0, 0.25, 1870, 1870, 0.1, {1.0}, 4, 0.001);
             });
         }},
        {"CollisionObject",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.12, 300, 220, 0.5, {1.0, 0.4}, 3, 0.001);
                 AddNoise(s, 0, 0.04, 0.25, 0.3, 37);
             });
         }},
        {"GameButton",
         [] { return One([](Samples& s) {
                  AddTone(s, 0, 0.06, 880, 880, 0.5, {1.0, 0.2});
              }); }},
        {"Trampoline",
         [] { return One([](Samples& s) {
                  AddTone(s, 0, 0.35, 180, 600, 0.55, {1.0, 0.3}, 2);
              }); }},
        {"Respawn",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.4, 300, 1200, 0.4, {1.0, 0.2}, 2, 0.02);
                 AddTone(s, 0.1, 0.3, 1800, 2400, 0.1, {1.0}, 3);
             });
         }},
        {"LevelFinish",
         [] {
             return One([](Samples& s) {
                 const double notes[] = {Note(3), Note(7), Note(10), Note(15)};
                 for (int i = 0; i < 4; ++i)
                     AddTone(s, 0.12 * i, 0.45, notes[i], notes[i], 0.3, {1.0, 0.3, 0.1});
             });
         }},
        {"Checkpoint",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.2, 660, 660, 0.4, {1.0, 0.2});
                 AddTone(s, 0.1, 0.25, 990, 990, 0.4, {1.0, 0.2});
             });
         }},
        {"Button", [] { return One([](Samples& s) { AddTone(s, 0, 0.05, 1000, 1000, 0.45, {1.0}); }); }},
        {"Point", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.15, 1320, 1320, 0.4, {1.0, 0.1});
                       }); }},
        {"Life",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.15, Note(-10), Note(-10), 0.4, {1.0, 0.2});
                 AddTone(s, 0.12, 0.2, Note(-2), Note(-2), 0.4, {1.0, 0.2});
             });
         }},
        {"LifeMinus",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.15, Note(-2), Note(-2), 0.4, {1.0, 0.4});
                 AddTone(s, 0.12, 0.25, Note(-9), Note(-11), 0.4, {1.0, 0.4});
             });
         }},
        {"Wildcard",
         [] {
             return One([](Samples& s) {
                 Noise n(41);
                 for (int i = 0; i < 8; ++i) {
                     const double f = 1500.0 + 1500.0 * (n.Next() + 1.0);
                     AddTone(s, 0.04 * i, 0.12, f, f, 0.18, {1.0});
                 }
             });
         }},
        {"WindowOpen",
         [] { return One([](Samples& s) {
                  AddTone(s, 0, 0.12, 400, 800, 0.35, {1.0, 0.2}, 2);
              }); }},
        {"WindowClose",
         [] { return One([](Samples& s) {
                  AddTone(s, 0, 0.12, 800, 400, 0.35, {1.0, 0.2}, 2);
              }); }},
        {"UnlockLevel",
         [] {
             return One([](Samples& s) {
                 const double notes[] = {Note(-2), Note(2), Note(5), Note(10)};
                 for (int i = 0; i < 4; ++i) AddTone(s, 0.09 * i, 0.35, notes[i], notes[i], 0.3, {1.0, 0.25});
             });
         }},
        // The cue player's seven cues.
        {"CueButton",
         [] { return One([](Samples& s) {
                  AddTone(s, 0, 0.04, 1200, 1200, 0.4, {1.0, 0.3}, 3, 0.001);
              }); }},
        {"CueBox",
         [] {
             return One([](Samples& s) {
                 AddNoise(s, 0, 0.15, 0.3, 0.5, 53);
                 for (int k : {0, 4, 7}) AddTone(s, 0.08, 0.6, Note(k), Note(k), 0.18, {1.0, 0.3});
             });
         }},
        {"CueCoin",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.08, Note(14), Note(14), 0.35, {1.0, 0.25}, 1);
                 AddTone(s, 0.07, 0.3, Note(19), Note(19), 0.35, {1.0, 0.25});
             });
         }},
        {"CueKey",
         [] {
             return One([](Samples& s) {
                 for (int i = 0; i < 3; ++i)
                     AddTone(s, 0.06 * i, 0.2, Note(19 + 2 * i), Note(19 + 2 * i), 0.25, {1.0, 0.5});
             });
         }},
        {"CueCheckpoint",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.15, 660, 660, 0.4, {1.0, 0.2});
                 AddTone(s, 0.1, 0.3, 880, 880, 0.4, {1.0, 0.2});
             });
         }},
        {"CueWin1",
         [] {
             return One([](Samples& s) {
                 const int notes[] = {3, 7, 10, 15, 10, 15};
                 const double at[] = {0, 0.12, 0.24, 0.36, 0.6, 0.72};
                 for (int i = 0; i < 6; ++i)
                     AddTone(s, at[i], i == 5 ? 0.6 : 0.2, Note(notes[i]), Note(notes[i]), 0.3,
                             {1.0, 0.5, 0.2}, 2);
             });
         }},
        {"CueWin2",
         [] {
             return One([](Samples& s) {
                 for (int k : {-9, -5, -2, 3})
                     AddTone(s, 0, 1.5, Note(k), Note(k), 0.14, {1.0, 0.3}, 2, 0.08);
                 AddNoise(s, 0, 0.8, 0.06, 0.2, 59, 4);
             });
         }},
        // The moving platform's movement loop (its prefab's source).
        {"PlatformMove", PlatformMove},
        // The projectile's contact sound (its prefab's).
        {"Shot",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.18, 420, 140, 0.55, {1.0, 0.35}, 3, 0.001);
                 AddNoise(s, 0, 0.05, 0.35, 0.5, 43);
             });
         }},
        // The course objects' own sounds (the emitters of the boulder and the debris).
        {"BoulderImpact",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.28, 90, 38, 0.55, {1.0, 0.5, 0.2}, 3, 0.001);
                 AddNoise(s, 0, 0.09, 0.25, 0.75, 63);
             });
         }},
        {"BoulderRumble", BoulderRumble},
        {"DebrisKnock",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.08, 600, 440, 0.45, {1.0, 0.6}, 3, 0.001);
                 AddNoise(s, 0, 0.03, 0.2, 0.2, 67);
             });
         }},
        // The banana countdown's five ticks, for 5 down to 1, rising.
        {"Tick5", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.12, 660, 660, 0.45, {1.0, 0.3});
                       }); }},
        {"Tick4", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.12, 698, 698, 0.45, {1.0, 0.3});
                       }); }},
        {"Tick3", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.12, 740, 740, 0.45, {1.0, 0.3});
                       }); }},
        {"Tick2", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.12, 784, 784, 0.45, {1.0, 0.3});
                       }); }},
        {"Tick1", [] { return One([](Samples& s) {
                           AddTone(s, 0, 0.25, 880, 880, 0.5, {1.0, 0.3});
                       }); }},
        // A world portal passed: a soft rising shimmer over a breath of noise.
        {"Portal",
         [] {
             return One([](Samples& s) {
                 AddTone(s, 0, 0.7, 220, 880, 0.3, {1.0, 0.4, 0.15}, 2, 0.08);
                 AddTone(s, 0.1, 0.6, 660, 1760, 0.12, {1.0}, 2, 0.05);
                 AddNoise(s, 0, 0.6, 0.08, 0.1, 71, 2);
             });
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sounds <out>   (writes <out>/Audio/*.wav)\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(argv[1]) / "Audio";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::cerr << "make_sounds: cannot make " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    for (const Clip& clip : Clips()) {
        // Written aside and renamed, so a reader never sees half a file.
        const fs::path file = dir / (std::string(clip.name) + ".wav");
        const fs::path part = dir / (std::string(clip.name) + ".wav.part");
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out << Wav(clip.make());
            if (!out) {
                std::cerr << "make_sounds: cannot write " << part << "\n";
                return 1;
            }
        }
        fs::rename(part, file, ec);
        if (ec) {
            std::cerr << "make_sounds: cannot write " << file << ": " << ec.message() << "\n";
            return 1;
        }
    }
    return 0;
}
