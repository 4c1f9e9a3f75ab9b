/*
 * Parses a configuration document into a map of typed values and converts each value when it is
 * read. ParseConfigDocument accepts or rejects the document as a whole, using FromJson to sort
 * members into kinds. The As... readers then switch on that kind, and texts go through strict
 * number parsing, so a failed conversion leaves the stored value usable for other reads.
 */
#include "engine/services/ConfigValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/io/InputJson.h"

namespace engine::services {

namespace {

// The whole text must be consumed: "12" and "1e3" pass, while "12px", " 12" and "+12" fail.
// from_chars also ignores the locale, so the decimal separator is a point everywhere. It accepts
// "inf" and "nan", which the isfinite test turns away.
std::optional<double> ParseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const char* first = text.data();
    const char* last = first + text.size();
    if (*first == '+') return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(first, last, d, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2. The range test must come before the cast,
// since converting an out-of-range double to an integer is undefined. -2^63 itself fits, hence the
// strict comparison on that side.
std::optional<int64_t> Truncate(double d) {
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

std::optional<ConfigValue> ConfigValue::FromJson(const nlohmann::json& value) {
    ConfigValue v;
    if (value.is_string()) {
        v.kind_ = Kind::Text;
        v.value_ = value;
    } else if (value.is_object()) {
        v.kind_ = Kind::Text;
        // nlohmann::json sorts object keys, so {"b":1,"a":2} is kept as {"a":2,"b":1}.
        v.value_ = value.dump();
    } else if (value.is_number()) {
        v.kind_ = Kind::Number;
        v.value_ = value;
    } else if (value.is_boolean()) {
        v.kind_ = Kind::Boolean;
        v.value_ = value;
    } else {
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> ConfigValue::AsString() const {
    switch (kind_) {
        case Kind::Missing:
            return std::nullopt;
        case Kind::Text:
            return value_.get<std::string>();
        case Kind::Number:
        case Kind::Boolean:
            // dump gives the JSON form: true reads as "true" and 1.0 as "1.0".
            return value_.dump();
    }
    return std::nullopt;
}

std::optional<double> ConfigValue::AsDouble() const {
    switch (kind_) {
        case Kind::Number:
            return value_.get<double>();
        case Kind::Text:
            return ParseNumber(value_.get<std::string>());
        default:
            return std::nullopt;
    }
}

std::optional<int64_t> ConfigValue::AsLong() const {
    if (kind_ == Kind::Number) {
        // Unsigned values are checked first because those above INT64_MAX would wrap to negative
        // numbers if read as int64_t.
        if (value_.is_number_unsigned()) {
            uint64_t u = value_.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        if (value_.is_number_integer()) return value_.get<int64_t>();
        return Truncate(value_.get<double>());
    }
    if (kind_ == Kind::Text) {
        // Plain integers are parsed directly to keep every digit: "9007199254740993" would lose
        // its last one as a double. Text such as "12.9" stops at the point, fails the end test and
        // falls through to ParseNumber, giving 12.
        const std::string& text = value_.get_ref<const std::string&>();
        int64_t n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return n;
        if (auto d = ParseNumber(text)) return Truncate(*d);
    }
    return std::nullopt;
}

std::optional<bool> ConfigValue::AsBool() const {
    switch (kind_) {
        case Kind::Boolean:
            return value_.get<bool>();
        case Kind::Number: {
            // Only exact 1 and 0 count; 2 or 0.5 fails. The number 1.0 is true here, but the text
            // "1.0" is not.
            double d = value_.get<double>();
            if (d == 1) return true;
            if (d == 0) return false;
            return std::nullopt;
        }
        case Kind::Text: {
            std::string t = value_.get<std::string>();
            std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
            if (t == "true" || t == "1") return true;
            if (t == "false" || t == "0") return false;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::map<std::string, ConfigValue>> ParseConfigDocument(std::string_view body,
                                                                      std::string& error) {
    // Object values are kept as their JSON text, which is written recursively: the depth is
    // bounded before anything is built.
    if (io::JsonDepth(body) > io::kMaxJsonDepth) {
        error = "the document is nested deeper than " + std::to_string(io::kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "the document is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, ConfigValue> out;
    // One unusable member, such as a null or an array, rejects the whole document, so callers
    // never get a partial map. An empty object yields an empty map, which is a success.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto v = ConfigValue::FromJson(it.value());
        if (!v) {
            error = "the value of '" + it.key() + "' is neither a text, a number, a boolean nor an object";
            return std::nullopt;
        }
        out[it.key()] = std::move(*v);
    }
    return out;
}

}  // namespace engine::services
