#pragma once
// EngineRandom: the name generator's draws from an engine random source of its own.
#include <cstdint>

#include "engine/math/RandomSource.h"
#include "game/names/IRandom.h"

namespace game::RandomGenerator::Scripts {

class EngineRandom : public IRandom {
  public:
    // Seeded by a draw of the global source, which the app seeds from the clock, or from --seed so
    // that a headless run repeats its names.
    EngineRandom();
    explicit EngineRandom(std::uint64_t seed);

    int Next(int maxExclusive) override;
    int Next(int minInclusive, int maxExclusive) override;
    double NextDouble() override;

  private:
    engine::math::RandomSource m_source;
};

}  // namespace game::RandomGenerator::Scripts
