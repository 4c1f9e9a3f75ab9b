#pragma once
// IRandom: the three draws the name generator makes of the random source its caller passes. The
// game's source is EngineRandom; tests pass a scripted one to check the order of the draws.
//
// The source is shared: a built generator keeps the source of the call that built it and goes on
// drawing from it, so it must outlive that caller.
namespace game::RandomGenerator::Scripts {

class IRandom {
  public:
    virtual ~IRandom() = default;
    // An integer from 0 to maxExclusive - 1.
    virtual int Next(int maxExclusive) = 0;
    // An integer from minInclusive to maxExclusive - 1.
    virtual int Next(int minInclusive, int maxExclusive) = 0;
    // A real from [0, 1).
    virtual double NextDouble() = 0;
};

}  // namespace game::RandomGenerator::Scripts
