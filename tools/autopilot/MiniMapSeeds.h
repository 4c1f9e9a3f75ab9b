#pragma once
// The seed search of the mini-map proofs. Which mini map a level's entry leads into is the game's
// own draw, made when the mode switch builds the mini map, 0.3 s after the ball enters the portal.
// To reach mini map k a proof plays with a seed that draws k: the seeds are tried in order, each by
// a short replay of the road into the entry (up to just after that draw) with the plain game
// binary, read back through its dump. The road is the same for every seed, so the level is never
// replayed past its entry.
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace autopilot {

struct SeedSearch {
    std::filesystem::path skyroll;
    std::filesystem::path content;   // empty: the packaged content
    std::filesystem::path pristine;  // the data folder the road starts from (copied for each run)
    std::filesystem::path script;    // the road into the entry
    std::filesystem::path work;      // scratch folder for the short runs
    int64_t frames = 0;              // frames of each short run: past the draw
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 800;
    int jobs = 4;  // short runs at a time
};

// The number (from 1) of the mini map the short run with `seed` leads into; 0 when the run shows
// no mini map being played.
int DrawnMiniMap(const SeedSearch& search, uint64_t seed);

// The first seed, in order from firstSeed, that draws each wanted mini map; the search stops when
// every one is found or at lastSeed (those never drawn are missing from the result).
std::map<int, uint64_t> FindSeeds(const SeedSearch& search, const std::set<int>& wanted);

}  // namespace autopilot
