// The whole-frame benchmark: a course's input script played headless on the real game, every frame
// of the frame loop timed (input, game logic, physics, audio state; nothing is drawn headless) and
// the whole run from the start of its first frame to the end of its last.
//
//   frame_bench --course PATH --script FILE --frames N [skyroll's other options: --seed, --data-dir,
//               --content, --dump ...]
//     ->   course=PATH frames=N median_frame_us=X p99_frame_us=Y sim_speed=Z
//
// Z is simulated seconds per wall second. PATH only labels the line: the script and its data folder
// make the run (scripts/frame-bench.sh gives it the proof of the busiest course).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Options.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "game/GameModule.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    bool started = false;
    Clock::time_point first, last;
    std::vector<int64_t> frameNs;
    engine::Nanos simulatedNs = 0;
};

double Micros(int64_t ns) {
    return static_cast<double>(ns) / 1000.0;
}

// The value below which `share` of the sorted times lie (the nearest rank).
int64_t Rank(const std::vector<int64_t>& sorted, double share) {
    const auto n = static_cast<double>(sorted.size());
    const auto at = static_cast<size_t>(std::max(1.0, share * n + 0.999999)) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s --course PATH --script FILE --frames N [skyroll's options]\n", program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string course;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--course") == 0 && i + 1 < argc)
            course = argv[++i];
        else
            rest.push_back(argv[i]);
    }
    int exitCode = 0;
    auto options = engine::app::ParseOptions(static_cast<int>(rest.size()), rest.data(), exitCode);
    if (!options) return exitCode;
    if (course.empty() || options->scriptFile.empty() || !options->frames) return Usage(argv[0]);
    options->headless = true;
    options->logLevel = "warn";

    Timing timing;
    timing.frameNs.reserve(static_cast<size_t>(*options->frames));
    engine::app::Game game{game::RegisterComponents, nullptr, SKYROLL_CONTENT_DIR,
                           SKYROLL_GENERATED_CONTENT_DIR};
    // The hooks go in once the driver is installed: the first phase of a frame starts its time and
    // the last one ends it, so every frame counts from the end of the one before.
    game.attachScript = [&timing](engine::ScriptedInput&) {
        engine::FrameLoop::AddHook(engine::Phase::ServiceResults, "bench.first", [&timing] {
            if (timing.started) return;
            timing.started = true;
            timing.first = timing.last = Clock::now();
        });
        engine::FrameLoop::AddHook(engine::Phase::SceneActivation, "bench.frame", [&timing] {
            const Clock::time_point now = Clock::now();
            timing.frameNs.push_back(
                std::chrono::duration_cast<std::chrono::nanoseconds>(now - timing.last).count());
            timing.last = now;
            timing.simulatedNs = engine::Time::unscaledTimeNs() + engine::Time::unscaledDeltaNs();
        });
    };
    const int code = engine::app::Run(*options, game);
    engine::FrameLoop::RemoveHook(engine::Phase::ServiceResults, "bench.first");
    engine::FrameLoop::RemoveHook(engine::Phase::SceneActivation, "bench.frame");
    if (code != 0) return code;
    if (static_cast<int64_t>(timing.frameNs.size()) != *options->frames) {
        std::fprintf(stderr, "frame_bench: the run ended after %zu of %lld frames\n", timing.frameNs.size(),
                     static_cast<long long>(*options->frames));
        return 1;
    }

    const int64_t wallNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(timing.last - timing.first).count();
    std::vector<int64_t> sorted = timing.frameNs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("course=%s frames=%zu median_frame_us=%.1f p99_frame_us=%.1f sim_speed=%.1f\n",
                course.c_str(), sorted.size(), Micros(Rank(sorted, 0.5)), Micros(Rank(sorted, 0.99)),
                static_cast<double>(timing.simulatedNs) / static_cast<double>(std::max<int64_t>(wallNs, 1)));
    return 0;
}
