/*
 * Each draw first appends its call, arguments included, to the public list and then takes the
 * front of one shared queue, so integers and reals are used up in the exact order the code under
 * test asks for them. A test compares that list, or counts one draw by its exact text such as
 * "Next(0, 5)", and can check how much of the script is left.
 */
#pragma once
// A random source that answers from a script and writes down every draw, so tests can read the
// order of the draws as a table. Running out of script throws (a chain that never ends fails fast).
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/names/IRandom.h"

class ScriptedRandom : public game::RandomGenerator::Scripts::IRandom {
  public:
    explicit ScriptedRandom(std::vector<double> script = {}) : script_(script.begin(), script.end()) {}

    static std::shared_ptr<ScriptedRandom> Make(std::vector<double> script = {}) {
        return std::make_shared<ScriptedRandom>(std::move(script));
    }

    int Next(int maxExclusive) override {
        draws.push_back("Next(" + std::to_string(maxExclusive) + ")");
        return TakeInt(0, maxExclusive);
    }
    int Next(int minInclusive, int maxExclusive) override {
        draws.push_back("Next(" + std::to_string(minInclusive) + ", " + std::to_string(maxExclusive) + ")");
        return TakeInt(minInclusive, maxExclusive);
    }
    double NextDouble() override {
        draws.push_back("NextDouble()");
        const double v = Take();
        EXPECT_TRUE(v >= 0 && v < 1) << "scripted real " << v << " outside [0, 1)";
        return v;
    }

    std::size_t Left() const { return script_.size(); }
    std::size_t Count(const std::string& draw) const {
        std::size_t n = 0;
        for (const std::string& d : draws) n += d == draw;
        return n;
    }

    std::vector<std::string> draws;

  private:
    double Take() {
        // The failing draw is already recorded, hence the minus one: with two scripted values, the
        // third draw reports 2 draws.
        if (script_.empty())
            throw std::runtime_error("the scripted random source ran out after " +
                                     std::to_string(draws.size() - 1) + " draws");
        const double v = script_.front();
        script_.pop_front();
        return v;
    }
    int TakeInt(int a, int b) {
        // The cast drops the fraction, so 2.9 answers as 2. A value outside the range fails the
        // test but is still returned.
        const int v = static_cast<int>(Take());
        EXPECT_TRUE(v >= a && v < b) << "scripted " << v << " for " << draws.back();
        return v;
    }

    std::deque<double> script_;
};
