#pragma once
// The name generator's enumerations. `Mode` says how a part makes its word; the member names of
// `Gender` are the keys of a part's word lists. `MarkovMode` is stored with every part and `Origin`
// declared, though nothing reads either.
#include <cstdint>
#include <string_view>

namespace game::RandomGenerator::Scripts {

enum class Mode : std::int32_t { Markov = 0, Item = 1, MarkovOrItem = 2 };

enum class MarkovMode : std::int32_t { Letter = 0, Word = 1 };

enum class Gender : std::int32_t { Neutral = 0, Male = 1, Female = 2 };

enum class Origin : std::int32_t {
    Worldwide = 0,
    American = 1,
    Chinese = 2,
    Dutch = 3,
    English = 4,
    French = 5,
    German = 6,
    Icelandic = 7,
    Indian = 8,
    Irish = 9,
    Italian = 10,
    Japanese = 11,
    Russian = 12,
    Spanish = 13,
    Swedish = 14,
    Swiss = 15,
    Vietnamese = 16
};

// Member names: a part's cache keys start with the mode's, its word lists are keyed by the gender's.
constexpr std::string_view ToString(Mode mode) {
    switch (mode) {
        case Mode::Markov:
            return "Markov";
        case Mode::Item:
            return "Item";
        case Mode::MarkovOrItem:
            return "MarkovOrItem";
    }
    return "";
}

constexpr std::string_view ToString(Gender gender) {
    switch (gender) {
        case Gender::Neutral:
            return "Neutral";
        case Gender::Male:
            return "Male";
        case Gender::Female:
            return "Female";
    }
    return "";
}

}  // namespace game::RandomGenerator::Scripts
