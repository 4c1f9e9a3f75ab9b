#pragma once
// Number text that does not depend on the C locale. The invariant forms are what files, records
// and run recordings use; passing a culture only changes the decimal separator (no grouping ever).
//
// Forms:
// - General ("G"): a float is written with at most 7 significant digits, a double with at most
//   15, rounded half to even on the exact binary value, trailing zeros dropped. Fixed-point when the
//   decimal exponent e satisfies -5 < e < precision, otherwise d.dddE+XX with at least two exponent
//   digits: 0.1f -> "0.1", 1e-5f -> "1E-05", 123456792f -> "1.234568E+08", 1234567f -> "1234567".
//   Negative zero is written "0".
// - Round trip ("R"): the shortest digits that parse back to the same value, laid out by the
//   general rules above (float: 16777216f -> "1.677722E+07" in G but "1.6777216E+07" here).
//   Negative zero is written "-0" so that it survives.
// - Fixed ("F<n>"), and "N<n>" which is the same here (no group separators): the value is first
//   taken to the type's significant digits (7 for float, 15 for double; beyond them the text is
//   filled with zeros: 123.456789f as F5 is "123.45680"), then rounded half to even to n decimals.
//   A result that rounds to zero has no minus sign ("0.00").
// - Zero-padded integers ("D<n>"): at least n digits, the minus sign in front ("-007").
// - Non-finite values: "NaN", "Infinity", "-Infinity" in every form.
//
// Parsing is strict and culture-independent: the whole text must be the number, with an optional
// sign, "." as decimal point, an optional exponent ("1e-5", "2.5E+03"), no spaces, no grouping.
// "NaN", "Infinity" and "-Infinity" are accepted. A value too large for the type is refused;
// one too small becomes the nearest representable value (possibly zero).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/Culture.h"

namespace engine::device {

std::string FormatGeneral(float value, const Culture& culture = Culture::Invariant());
std::string FormatGeneral(double value, const Culture& culture = Culture::Invariant());
std::string FormatRoundTrip(float value);
std::string FormatRoundTrip(double value);
std::string FormatFixed(float value, int decimals, const Culture& culture = Culture::Invariant());
std::string FormatFixed(double value, int decimals, const Culture& culture = Culture::Invariant());
std::string FormatNumber(float value, int decimals, const Culture& culture = Culture::Invariant());
std::string FormatInteger(std::int64_t value, int minDigits = 1);

std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace engine::device
