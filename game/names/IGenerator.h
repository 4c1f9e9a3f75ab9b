#pragma once
// IGenerator: something that makes one word on every call.
#include <optional>
#include <string>

namespace game::RandomGenerator::Scripts::Generators {

class IGenerator {
  public:
    virtual ~IGenerator() = default;
    // A new word; absent when the generator has nothing to pick from.
    virtual std::optional<std::string> Generate() = 0;
};

}  // namespace game::RandomGenerator::Scripts::Generators
