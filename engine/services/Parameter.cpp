/*
 * Turns a parameter into a two-member JSON object and back, the second member's key telling the
 * kind of its value.
 */
#include "engine/services/Parameter.h"

#include <cmath>
#include <limits>

namespace engine::services {

nlohmann::ordered_json Parameter::ToJson() const {
    nlohmann::ordered_json j;
    j["name"] = name_;
    if (auto* t = std::get_if<std::string>(&value_)) {
        j["text"] = *t;
    } else if (auto* n = std::get_if<int64_t>(&value_)) {
        j["int"] = *n;
    } else {
        double d = std::get<double>(value_);
        // JSON has no NaN or infinity, and the library would write null for them, which FromJson
        // refuses.
        if (std::isnan(d))
            j["double"] = "NaN";
        else if (std::isinf(d))
            j["double"] = d > 0 ? "Infinity" : "-Infinity";
        else
            j["double"] = d;
    }
    return j;
}

std::optional<Parameter> Parameter::FromJson(const nlohmann::json& j) {
    // The size test allows just one member beside the name, so {"name": "a", "int": 1, "text":
    // "b"} is refused rather than read as either kind.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j.size() != 2) return std::nullopt;
    std::string name = j["name"].get<std::string>();
    if (j.contains("text") && j["text"].is_string()) return Parameter(name, j["text"].get<std::string>());
    if (j.contains("int") && j["int"].is_number_integer()) return Parameter(name, j["int"].get<int64_t>());
    if (j.contains("double")) {
        const auto& d = j["double"];
        // A whole number is accepted too: 3 under "double" is read as 3.0 and keeps the decimal
        // kind.
        if (d.is_number()) return Parameter(name, d.get<double>());
        if (d == "NaN") return Parameter(name, std::numeric_limits<double>::quiet_NaN());
        if (d == "Infinity") return Parameter(name, std::numeric_limits<double>::infinity());
        if (d == "-Infinity") return Parameter(name, -std::numeric_limits<double>::infinity());
    }
    return std::nullopt;
}

}  // namespace engine::services
