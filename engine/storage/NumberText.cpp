/*
 * Both directions rest on std::to_chars and std::from_chars. Plain has to_chars write the
 * scientific form and then moves the point by hand, Shortest returns the to_chars text as it is,
 * and parsing trims the text and accepts it only if from_chars consumes the rest.
 */
#include "engine/storage/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

// Turns the shortest scientific form ("-1.2345e-07") into plain decimal notation, keeping
// exactly the same significant digits, so the text stays the shortest that round-trips.
std::string ScientificToPlain(std::string_view sci) {
    std::string out;
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    // from_chars rejects a leading '+', so the exponent's plus sign is stepped over; a minus is
    // left for it to read.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    // The first digit stands at 10^exponent.
    if (exponent >= 0) {
        // With "1.25e+01" the digits are "125" and whole is 2, giving "12.5"; with "1e+01" the
        // single digit is padded to "10" and ".0" is added.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole, std::string::npos);
        }
    } else {
        out += "0.";
        // For "1.5e-03" two zeros go in before the digits "15", giving "0.0015".
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

template <class T>
std::string PlainOf(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return ScientificToPlain(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

template <class T>
std::string ShortestOf(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

template <class T>
std::optional<T> ParseOf(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial read counts as failure: "1,5" stops at the comma, so r.ptr falls short of the end.
    // A number out of T's range sets r.ec.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string NumberText::Plain(float value) {
    return PlainOf(value);
}
std::string NumberText::Plain(double value) {
    return PlainOf(value);
}
std::string NumberText::Shortest(float value) {
    return ShortestOf(value);
}
std::string NumberText::Shortest(double value) {
    return ShortestOf(value);
}
std::optional<float> NumberText::ParseFloat(std::string_view text) {
    return ParseOf<float>(text);
}
std::optional<double> NumberText::ParseDouble(std::string_view text) {
    return ParseOf<double>(text);
}

}  // namespace engine
