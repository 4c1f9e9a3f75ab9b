#pragma once
// Entering a play mode as a player does, and finding a seed with which the game's own draw picks a
// given map of that mode.
//
// A player enters the race, the banana mode or the super bonus by tapping its button on the home
// screen; the game then draws one map of the mode from its random stream. Which map that is depends
// on the seed and on every draw before the tap, so a proof (or a recording) of map k does not fix a
// seed: it tries seeds in order with a short run of the game binary that only taps the button and
// reads the drawn map back through the dump, and plays the first seed that names map k. A change in
// the order of the game's random draws then changes the seed, never the map played.
//
// Both the short run and the pilot tap the button at kModeTapSeconds from launch, on the same
// frame, so the long run draws the same map as the short one.
//
// A mini map is entered through a portal on a level instead: the short run then plays the road
// into the level's entry (an input script the pilot made) to just after the mode switch's first
// action, which draws the mini map. The road is the same for every seed, so one pass over the
// seeds finds a seed for every mini map (FindSeeds).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace autopilot {

enum class Mode { Normal, Race, Banana, SuperBonus };

// "normal", "race", "banana", "super-bonus"; nullopt for any other name.
std::optional<Mode> ParseMode(const std::string& name);
const char* ModeName(Mode mode);
// The home-screen button that enters `mode` ("BtnPlay" for the normal road).
const char* ModeButton(Mode mode);
// The GameManager's gameType the mode plays under ("normal", "racing", "banana", "super_bonus").
const char* ModeGameType(Mode mode);

// When the mode's button is tapped, in seconds from launch: the start-up's curtain has opened on
// the home screen by then (it does at about 4 s).
constexpr double kModeTapSeconds = 4.5;
// The input script line of that tap, as a script file writes it.
std::string ModeTapLine(Mode mode);

struct SeedSearch {
    std::filesystem::path skyroll;  // the game binary
    std::filesystem::path store;    // the prepared data folder; each try plays on a fresh copy
    std::filesystem::path content;  // the content folder (--content); empty for the packaged one
    std::filesystem::path work;     // a scratch folder for the tries' scripts, stores and dumps
    Mode mode = Mode::Race;
    // The root name of the map the draw must pick (a template's root is named as its file).
    std::string map;
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 200;
    // Instead of the mode's tap, the road into a mini-map entry: its input script and the frames
    // of the short run. A run that does not end in a mini map draws nothing ("").
    std::filesystem::path road;
    int64_t roadFrames = 0;
};

// The root name of the level the game builds for `search.mode` when its button is tapped with
// `seed`: a short headless run up to a moment after the tap, read back through its dump. Throws
// std::runtime_error when the run fails or does not enter the mode.
std::string DrawnMap(const SeedSearch& search, uint64_t seed);

// The first seed from firstSeed to lastSeed whose draw names `search.map`; nullopt when none does.
// Throws as DrawnMap does.
std::optional<uint64_t> FindSeed(const SeedSearch& search);

// The first seed, from firstSeed on, whose draw names each of `maps`, trying `jobs` seeds at a time;
// the search stops when every map has its seed or at lastSeed (maps never drawn are missing).
std::map<std::string, uint64_t> FindSeeds(const SeedSearch& search, const std::set<std::string>& maps,
                                          int jobs);

}  // namespace autopilot
