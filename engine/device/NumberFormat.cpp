/*
 * Turns numbers into text and back without streams or shared state. Real values are first checked
 * for NaN and infinity, then become decimal digits through snprintf (a fixed count) or to_chars
 * (the shortest form); a Decimal carries these through any further rounding to the layout step,
 * which places the sign and separator. Parsing checks real-number text against a strict grammar
 * before from_chars converts it, and reports failure as nullopt.
 */
#include "engine/device/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace engine::device {

namespace {

// These counts serve twice: as the digits kept, and as the exponent from which the general layout
// turns to E notation. Changing one moves both.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// A finite non-zero magnitude as decimal digits: value = 0.d1 d2 ... x 10^(exponent + 1),
// i.e. digits[0] stands at 10^exponent. No leading zeros; trailing zeros allowed.
struct Decimal {
    // Kept apart from the digits so that rounding works on the magnitude alone; half to even is
    // symmetric, so the sign does not affect it.
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// One digit stays, so LayOutGeneral can read digits[0].
void StripTrailingZeros(Decimal& d) {
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// Parses "d.ddde+XX" / "de-XX" as written by printf and to_chars in scientific form.
Decimal FromScientific(const char* text, bool negative) {
    // "-1.250e+03" becomes digits "1250" and exponent 3. The sign comes from the argument, so a
    // '-' in the text is skipped.
    Decimal d;
    d.negative = negative;
    const char* p = text;
    if (*p == '-') ++p;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p != '.') d.digits.push_back(*p);
    }
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

// The value rounded to `significant` digits, half to even on its exact binary value (glibc's
// printf converts exactly and rounds to nearest-even).
Decimal SignificantDigits(double value, int significant) {
    char buf[64];
    // %e counts the digits after the point and writes one before it, hence the - 1.
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    return FromScientific(buf, std::signbit(value));
}

template <class T>
Decimal ShortestDigits(T value) {
    char buf[64];
    // to_chars writes no terminator, so one byte is held back for it. T must stay the caller's
    // type: 0.1f is "1e-01" as a float but needs many more digits once widened to double.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
    *r.ptr = '\0';
    return FromScientific(buf, std::signbit(value));
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// The general layout of a digit string.
std::string LayOutGeneral(Decimal d, int precision, const std::string& separator) {
    StripTrailingZeros(d);
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    if (e > -5 && e < precision) {
        if (e >= 0) {
            // Digits may end before the units place: 1200 is "12" with e = 3, so two zeros are
            // filled in.
            for (int k = 0; k <= e; ++k) out.push_back(k < n ? d.digits[static_cast<std::size_t>(k)] : '0');
            if (n > e + 1) out += separator + d.digits.substr(static_cast<std::size_t>(e + 1));
        } else {
            // 0.00012 has e = -4, so three zeros stand between the separator and "12".
            out += "0" + separator + std::string(static_cast<std::size_t>(-e - 1), '0') + d.digits;
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (n > 1) out += separator + d.digits.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return out + exp;
}

// Rounds d half to even so that no digit stands below 10^-decimals.
void RoundToDecimals(Decimal& d, int decimals) {
    // For 123.456 at 2 decimals this is 2 + 1 + 2 = 5 digits.
    const int keep = d.exponent + 1 + decimals;  // digits at places 10^exponent .. 10^-decimals
    const int n = static_cast<int>(d.digits.size());
    if (keep >= n) return;
    // The value is below a tenth of the last kept place and cannot round up: 0.001 at 1 decimal
    // gives keep = -1.
    if (keep < 0) {
        d.digits = "0";
        return;
    }
    const char first = d.digits[static_cast<std::size_t>(keep)];
    bool restNonZero =
        d.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) != std::string::npos;
    // With nothing kept, the digit before counts as an even 0: at 0 decimals 0.5 becomes 0 and 0.6
    // becomes 1.
    const char last = keep > 0 ? d.digits[static_cast<std::size_t>(keep - 1)] : '0';
    // Only an exact tie looks at the last kept digit: at 0 decimals 2.5 gives 2, 3.5 gives 4 and
    // 2.51 gives 3.
    bool up = first > '5' || (first == '5' && (restNonZero || (last - '0') % 2 == 1));
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int k = keep - 1;
        for (; k >= 0; --k) {
            char& c = d.digits[static_cast<std::size_t>(k)];
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                break;
            }
        }
        // The carry ran off the front: 9.96 at 1 decimal keeps "99", which turns to "00" and then
        // "100" with exponent 1, laid out as 10.0. With keep = 0 the new 1 is the whole result.
        if (k < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    if (d.digits.empty() || d.digits.find_first_not_of('0') == std::string::npos) d.digits = "0";
}

std::string LayOutFixed(const Decimal& d, int decimals, const std::string& separator) {
    // RoundToDecimals can leave a stale exponent on a zero, so zero is recognised by its digits
    // and the exponent is then ignored. This also drops the minus sign of -0.001 at 2 decimals.
    bool zero = d.digits.find_first_not_of('0') == std::string::npos;
    auto digitAt = [&](int place) -> char {
        if (zero) return '0';
        // For 123.45 the exponent is 2, so place 0 is index 2 and place -1 is index 3. Places
        // outside the string read as zeros: those before it in 0.05, those after it as fill.
        int index = d.exponent - place;
        if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
        return d.digits[static_cast<std::size_t>(index)];
    };
    std::string out = (d.negative && !zero) ? "-" : "";
    const int top = zero ? 0 : std::max(d.exponent, 0);
    for (int place = top; place >= 0; --place) out.push_back(digitAt(place));
    if (decimals > 0) {
        out += separator;
        for (int place = -1; place >= -decimals; --place) out.push_back(digitAt(place));
    }
    return out;
}

std::string Fixed(double value, int significant, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = std::max(0, decimals);
    // The order of the two roundings shows in the result: the double 1.015 lies just below 1.015,
    // but 15 digits make it an exact tie, and 2 decimals then give 1.02 rather than 1.01.
    Decimal d = SignificantDigits(value, significant);
    RoundToDecimals(d, decimals);
    return LayOutFixed(d, decimals, culture.decimalSeparator());
}

std::string General(double value, int significant, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Negative zero also compares equal to 0, so its sign is dropped here; RoundTrip has to ask
    // signbit.
    if (value == 0) return "0";
    return LayOutGeneral(SignificantDigits(value, significant), significant, culture.decimalSeparator());
}

template <class T>
std::string RoundTrip(T value, int precision) {
    if (!std::isfinite(value)) return NonFinite(static_cast<double>(value));
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // precision only picks the layout here and cuts no digits. The separator is fixed because
    // ParseReal reads nothing but ".".
    return LayOutGeneral(ShortestDigits(value), precision, ".");
}

// The strict number grammar: [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits].
bool IsNumberText(std::string_view s) {
    // from_chars alone is laxer: it takes "inf" and stops at the first character that does not
    // fit. Here "1." and ".5" pass, while "." and "1e" fail.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    auto digits = [&] {
        std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - start;
    };
    std::size_t whole = digits();
    std::size_t fraction = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole == 0 && fraction == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == s.size();
}

// The power of ten of the first non-zero digit of text in the strict grammar (saturating), so
// that an out-of-range result can be told apart as overflow (>= 0) or underflow (< 0).
long DecimalExponent(std::string_view s) {
    std::size_t expAt = s.find_first_of("eE");
    std::string_view mantissa = s.substr(0, expAt);
    if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-')) mantissa.remove_prefix(1);
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    // "123" gives place 2; "0.00123" has two zeros after the point and gives -3.
    long place = -1;
    std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        place = static_cast<long>(whole.size() - firstWhole) - 1;
    } else {
        std::size_t firstFraction = fraction.find_first_not_of('0');
        if (firstFraction == std::string_view::npos) return -1;  // zero
        place = -static_cast<long>(firstFraction) - 1;
    }
    long exponent = 0;
    if (expAt != std::string_view::npos) {
        std::size_t i = expAt + 1;
        bool negative = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // The cap keeps a long exponent from overflowing and is still far outside the range of a
        // double.
        for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    return place + exponent;
}

template <class T>
std::optional<T> ParseReal(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity" || text == "+Infinity") return std::numeric_limits<T>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
    if (!IsNumberText(text)) return std::nullopt;
    // from_chars accepts no leading '+'. Reading text[0] is valid because the grammar has refused
    // empty text.
    std::string_view body = text[0] == '+' ? text.substr(1) : text;
    T value{};
    auto r = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (r.ec == std::errc() && r.ptr == body.data() + body.size()) return value;
    // from_chars gives the same error for too large and too small: "1e-999" has exponent -999 and
    // becomes 0, while "1e999" falls through to nullopt.
    if (r.ec == std::errc::result_out_of_range && DecimalExponent(body) < 0) {
        // Too small for the type: the nearest value is a zero of the same sign.
        return body[0] == '-' ? -T(0) : T(0);
    }
    return std::nullopt;
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    if (body[0] == '+') {
        body = body.substr(1);
        // Without the '-' test, "+-5" would be read as -5.
        if (body.empty() || body[0] == '-') return std::nullopt;
    }
    T value{};
    auto r = std::from_chars(body.data(), body.data() + body.size(), value);
    // The error code catches values outside T, such as 2147483648 for int32; the end check catches
    // trailing text, as in "12a".
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatGeneral(float value, const Culture& culture) {
    // Widening a float to double is exact, so the rounding still sees the float's own value.
    return General(static_cast<double>(value), kFloatDigits, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    return General(value, kDoubleDigits, culture);
}

std::string FormatRoundTrip(float value) {
    return RoundTrip(value, kFloatDigits);
}

std::string FormatRoundTrip(double value) {
    return RoundTrip(value, kDoubleDigits);
}

std::string FormatFixed(float value, int decimals, const Culture& culture) {
    return Fixed(static_cast<double>(value), kFloatDigits, decimals, culture);
}

std::string FormatFixed(double value, int decimals, const Culture& culture) {
    return Fixed(value, kDoubleDigits, decimals, culture);
}

std::string FormatNumber(float value, int decimals, const Culture& culture) {
    return FormatFixed(value, decimals, culture);
}

std::string FormatInteger(std::int64_t value, int minDigits) {
    // Negating the lowest int64 would overflow. -(value + 1) always fits, and the missing 1 is
    // added back in unsigned arithmetic.
    std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (minDigits > static_cast<int>(digits.size())) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}
std::optional<std::int32_t> ParseInt(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

}  // namespace engine::device
