#pragma once
// IGeneratorBuilder: learns from example words, then hands over a generator.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/names/IGenerator.h"

namespace game::RandomGenerator::Scripts::Generators {

class IGeneratorBuilder {
  public:
    virtual ~IGeneratorBuilder() = default;
    virtual void Teach(std::span<const std::string> examples) = 0;
    virtual void Teach(std::string_view example) = 0;
    virtual std::unique_ptr<IGenerator> ToGenerator() = 0;
};

}  // namespace game::RandomGenerator::Scripts::Generators
