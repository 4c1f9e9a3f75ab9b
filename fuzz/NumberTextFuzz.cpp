// Number texts from every reader: the invariant number text of records and XML, the device's
// strict parsers, the command line's decimals and the record codec's integral reading. Whatever
// reads must write back to the same value.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "FuzzCheck.h"
#include "engine/app/Options.h"
#include "engine/device/NumberFormat.h"
#include "engine/storage/NumberText.h"
#include "engine/storage/RecordCodec.h"

namespace {

template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class T>
void RoundTrips(T v, std::optional<T> (*parse)(std::string_view)) {
    if (!std::isfinite(v)) return;
    auto shortest = parse(engine::NumberText::Shortest(v));
    FUZZ_CHECK(shortest && SameBits(*shortest, v));
    auto plain = parse(engine::NumberText::Plain(v));
    FUZZ_CHECK(plain && SameBits(*plain, v));
}

// The exact value a number text names, as the nearest double (correctly rounded, so two texts
// of one value give one double).
std::optional<double> Nearest(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    if (auto f = engine::NumberText::ParseFloat(text)) RoundTrips(*f, &engine::NumberText::ParseFloat);
    if (auto d = engine::NumberText::ParseDouble(text)) RoundTrips(*d, &engine::NumberText::ParseDouble);
    if (auto f = engine::device::ParseFloat(text))
        FUZZ_CHECK(!std::isfinite(*f) ||
                   engine::device::ParseFloat(engine::device::FormatRoundTrip(*f)) == *f);
    if (auto i = engine::device::ParseInt64(text))
        FUZZ_CHECK(engine::device::ParseInt64(engine::device::FormatInteger(*i)) == *i);
    engine::device::ParseInt(text);
    engine::device::ParseDouble(text);

    if (auto n = engine::app::ParseWholeNumber(text, std::numeric_limits<std::uint64_t>::max())) {
        const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
        FUZZ_CHECK(std::to_string(*n) == text.substr(first));
    }
    if (auto d = engine::app::ParseDecimalNumber(text, engine::app::kMaxSeconds))
        FUZZ_CHECK(std::isfinite(*d) && *d >= 0 && *d <= engine::app::kMaxSeconds);

    std::string digits;
    if (engine::record_detail::IntegralDigits(text, digits) == engine::record_detail::Integral::Yes) {
        FUZZ_CHECK(digits.size() <= 41);
        auto exact = Nearest(text);
        FUZZ_CHECK(exact && Nearest(digits) == exact);
    }
    return 0;
}
