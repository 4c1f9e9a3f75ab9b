#include "engine/storage/RecordCodec.h"

#include <charconv>

namespace engine::record_detail {

namespace {
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}
}  // namespace

Integral IntegralDigits(std::string_view text, std::string& digits) {
    // Past 40 digits no integer type could hold the value; stop before building huge texts.
    constexpr size_t kMaxDigits = 40;
    // Exponents are kept to this size while they are read, so adding the point's shift to one
    // cannot overflow; anything beyond it is far out of every integer range anyway.
    constexpr std::int64_t kExponentCap = 1'000'000'000'000;
    digits.clear();
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Split into significant digits and the power of ten of the last one.
    std::string all;
    std::int64_t exponent = 0;
    size_t i = 0;
    bool point = false, anyDigit = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            if (point) return Integral::NotANumber;
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            anyDigit = true;
            // Leading zeros are dropped as they come, so a long run of them builds nothing.
            if (!all.empty() || text[i] != '0') all += text[i];
            if (point) --exponent;
        } else {
            return Integral::NotANumber;
        }
    }
    if (!anyDigit) return Integral::NotANumber;
    if (i < text.size()) {
        std::string_view rest = text.substr(i + 1);
        bool negativeExponent = false;
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            negativeExponent = rest[0] == '-';
            rest.remove_prefix(1);
        }
        if (rest.empty()) return Integral::NotANumber;
        std::int64_t e = 0;
        for (char c : rest) {
            if (c < '0' || c > '9') return Integral::NotANumber;
            if (e < kExponentCap) e = e * 10 + (c - '0');
        }
        exponent += negativeExponent ? -e : e;
    }
    if (all.empty()) {
        digits.assign(1, '0');
        return Integral::Yes;
    }
    if (exponent < 0) {
        // The last -exponent digits are the fraction; the first digit is not zero, so a
        // fraction covering every digit is a value between 0 and 1.
        const auto cut = static_cast<std::uint64_t>(-exponent);
        if (cut >= all.size() || all.find_first_not_of('0', all.size() - cut) != std::string::npos)
            return Integral::Fraction;
        all.resize(all.size() - cut);
    } else {
        if (static_cast<std::uint64_t>(exponent) > kMaxDigits ||
            all.size() + static_cast<size_t>(exponent) > kMaxDigits)
            return Integral::TooLarge;
        all.append(static_cast<size_t>(exponent), '0');
    }
    if (all.size() > kMaxDigits) return Integral::TooLarge;
    if (negative) digits += '-';
    digits += all;
    return Integral::Yes;
}

std::string NumberForMessage(std::string_view text) {
    constexpr size_t kShown = 32;
    if (text.size() <= kShown) return std::string(text);
    return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " characters)";
}

int MatchMember(const std::vector<std::string_view>& names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (EqualIgnoringCase(names[i], name)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine::record_detail
