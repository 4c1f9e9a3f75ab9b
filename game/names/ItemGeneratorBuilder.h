#pragma once
// ItemGeneratorBuilder: a generator that picks one of the distinct words it was taught, each with
// the same chance (a word taught twice counts once).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "game/names/IGeneratorBuilder.h"
#include "game/names/IRandom.h"

namespace game::RandomGenerator::Scripts::Generators {

class ItemGeneratorBuilder : public IGeneratorBuilder {
  public:
    class ItemGenerator : public IGenerator {
      public:
        ItemGenerator(std::shared_ptr<IRandom> random, std::optional<std::vector<std::string>> strings);
        // One draw from 0 to the word count - 1; absent without an array (or with an empty one,
        // which draws nothing).
        std::optional<std::string> Generate() override;

      private:
        std::shared_ptr<IRandom> m_random;
        std::optional<std::vector<std::string>> m_strings;
    };

    // Without a random source the builder makes its own (EngineRandom).
    explicit ItemGeneratorBuilder(std::shared_ptr<IRandom> random = nullptr,
                                  std::span<const std::string> examples = {});

    void Teach(std::span<const std::string> examples) override;
    void Teach(std::string_view example) override;
    // The words in the order they were first taught.
    std::unique_ptr<IGenerator> ToGenerator() override;

  private:
    std::shared_ptr<IRandom> m_random;
    std::vector<std::string> m_strings;
    std::unordered_set<std::string> m_seen;
};

}  // namespace game::RandomGenerator::Scripts::Generators
