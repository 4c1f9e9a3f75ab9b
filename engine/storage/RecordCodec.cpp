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

bool IntegralDigits(std::string_view text, std::string& digits) {
    digits.clear();
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Split into significant digits and the power of ten of the last one.
    std::string all;
    long exponent = 0;
    size_t i = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            if (point) return false;
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            all += text[i];
            if (point) --exponent;
        } else {
            return false;
        }
    }
    if (all.empty()) return false;
    if (i < text.size()) {
        long e = 0;
        std::string_view rest = text.substr(i + 1);
        if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
        auto r = std::from_chars(rest.data(), rest.data() + rest.size(), e);
        if (rest.empty() || r.ec != std::errc() || r.ptr != rest.data() + rest.size()) return false;
        exponent += e;
    }
    const size_t firstNonZero = all.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        digits.assign(1, '0');
        return true;
    }
    all.erase(0, firstNonZero);
    if (exponent < 0) {
        // The last -exponent digits are the fraction; the first digit is not zero, so a
        // fraction covering every digit is a value between 0 and 1.
        const size_t cut = static_cast<size_t>(-exponent);
        if (cut >= all.size() || all.find_first_not_of('0', all.size() - cut) != std::string::npos)
            return false;
        all.resize(all.size() - cut);
    } else {
        // Past 40 digits no integer type could hold it; stop before building huge texts.
        if (exponent > 40) return false;
        all.append(static_cast<size_t>(exponent), '0');
    }
    if (negative) digits += '-';
    digits += all;
    return true;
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
