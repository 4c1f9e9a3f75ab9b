#pragma once
// ConfigValue: one value of a remote configuration document. A document maps keys to texts,
// numbers, booleans or objects; an object is kept as its JSON text. Each read converts on its
// own: a value that has no form of the requested kind fails that read only (nullopt).
//
//   text reads:    any value (numbers and booleans in their JSON form, objects as JSON text)
//   number reads:  numbers, and texts that are a whole number in invariant form ("12", "-0.5")
//   integer reads: as number reads, truncated toward zero; out of the 64-bit range fails
//   boolean reads: booleans, texts "true"/"false" (any case) and "1"/"0", the numbers 1 and 0
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::services {

class ConfigValue {
  public:
    enum class Kind { Missing, Text, Number, Boolean };

    ConfigValue() = default;
    // From a document member; nullopt for a value a document may not hold (null, array).
    static std::optional<ConfigValue> FromJson(const nlohmann::json& value);

    Kind kind() const { return kind_; }
    bool missing() const { return kind_ == Kind::Missing; }

    std::optional<std::string> AsString() const;
    std::optional<double> AsDouble() const;
    std::optional<int64_t> AsLong() const;
    std::optional<bool> AsBool() const;

  private:
    Kind kind_ = Kind::Missing;
    nlohmann::json value_;  // a string, number or boolean
};

// A fetched document: a JSON object of key -> value. nullopt with `error` set when the body is
// not JSON, nested deeper than io::kMaxJsonDepth, not an object, or holds a value of no form.
std::optional<std::map<std::string, ConfigValue>> ParseConfigDocument(std::string_view body,
                                                                      std::string& error);

}  // namespace engine::services
