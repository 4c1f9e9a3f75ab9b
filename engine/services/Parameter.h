#pragma once
// Parameter: one named, typed parameter of an analytics event: a text, a 64-bit integer or a
// 64-bit decimal. In a journal it is {"name": N, "text"|"int"|"double": V}; a decimal that is
// not finite is written as the text "NaN", "Infinity" or "-Infinity" under "double".
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine::services {

class Parameter {
  public:
    using Value = std::variant<std::string, int64_t, double>;

    Parameter(std::string name, std::string text) : name_(std::move(name)), value_(std::move(text)) {}
    Parameter(std::string name, const char* text) : name_(std::move(name)), value_(std::string(text)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Parameter(std::string name, T n)
        : name_(std::move(name)), value_(static_cast<int64_t>(n)) {}
    template <std::floating_point T>
    Parameter(std::string name, T d) : name_(std::move(name)), value_(static_cast<double>(d)) {}
    // The service has no boolean kind: callers send the text they mean.
    Parameter(std::string name, bool) = delete;

    const std::string& name() const { return name_; }
    const Value& value() const { return value_; }
    bool operator==(const Parameter&) const = default;

    nlohmann::ordered_json ToJson() const;
    // Reads the journal form back; nullopt when it is not one.
    static std::optional<Parameter> FromJson(const nlohmann::json& j);

  private:
    std::string name_;
    Value value_;
};

}  // namespace engine::services
