#pragma once
// Culture-independent number text: "." as the decimal point, no grouping, and the shortest
// digits that read back to the same value. Nothing here looks at the process locale.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class NumberText {
  public:
    // The saved-record form: shortest round-trip digits in plain decimal notation with at
    // least one digit after the point (0.0, 10.0, 2.5, 0.0000001); never an exponent.
    // Not for non-finite values (the caller decides how to spell those).
    static std::string Plain(float value);
    static std::string Plain(double value);

    // The general shortest round-trip form, exponent allowed ("0.1", "10", "1e-07", "inf", "nan").
    static std::string Shortest(float value);
    static std::string Shortest(double value);

    // Reads a whole number text in the forms above (also plain integers and exponents, and
    // surrounding white space). Digits that do not fit the type, a "," decimal point or any
    // trailing text give no value.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
};

}  // namespace engine
