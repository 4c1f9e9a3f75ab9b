/*
 * Passes the name generator's draws on to an engine source of its own; the default constructor
 * takes its seed from the global source, so each such construction moves the global sequence on.
 */
#include "game/names/EngineRandom.h"

#include "engine/math/Random.h"

namespace game::RandomGenerator::Scripts {

EngineRandom::EngineRandom() : m_source(engine::math::Random::Global().NextBits()) {}

EngineRandom::EngineRandom(std::uint64_t seed) : m_source(seed) {}

int EngineRandom::Next(int maxExclusive) {
    return m_source.Range(0, maxExclusive);
}

int EngineRandom::Next(int minInclusive, int maxExclusive) {
    return m_source.Range(minInclusive, maxExclusive);
}

double EngineRandom::NextDouble() {
    return m_source.Value();
}

}  // namespace game::RandomGenerator::Scripts
