#pragma once
// The JSON codec of the saved records.
//
// A record describes its members once, in declaration order, with a member template:
//
//     template <class V> void Reflect(V& v) { v("LevelCurrent", levelCurrent); v("Coin", coin); }
//
// Write gives one compact JSON object: members in that order under the names given; integers
// (64-bit tick counts included) exact; bool as true/false; enums as their integer value;
// float and double as the shortest digits that read back to the same value, in plain
// decimal form with at least one digit after the point (0.0, 10.0, 0.1, 0.0000001); the
// non-finite values, which JSON has no number for, as the strings "NaN", "Infinity" and
// "-Infinity"; std::string with JSON escaping; std::vector as an array; a map keyed by an
// integer type (std::map<int, T>, in the map's iteration order) as an object with decimal
// member names; nested records as nested objects; an empty std::optional as null.
//
// Read fills a record from such a text. A member is matched to a record member by exact
// name first, then ignoring ASCII letter case; members the record lacks are ignored; record
// members the text lacks keep the value they had (the constructor's defaults). Nested
// records and maps are filled in place (a map keeps entries the text does not name); a
// vector takes exactly the text's items. Numbers must fit the member's type; an integer
// member also takes an integral number written with a point (5.0); a string member takes
// null as empty text. Anything else (malformed or truncated text, a member of the wrong
// type, a by-value nested record stored as null, a number beyond the member's range, a text
// above kMaxTextBytes or nested deeper than 256 levels) fails with a message naming the member,
// and the record is left exactly as it was: the text is read into a copy, which replaces
// the record only on success. The text null is reported apart (Status::Null), also
// leaving the record untouched.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/JsonNode.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/NumberText.h"

namespace engine {

struct RecordReadResult {
    enum class Status { Ok, Null, Failed };
    Status status = Status::Ok;
    std::string error;  // set when Failed

    bool Ok() const { return status == Status::Ok; }
    explicit operator bool() const { return Ok(); }
};

namespace record_detail {

// Collects the member names of a record, in declaration order.
struct NameCollector {
    std::vector<std::string_view> names;
    template <class M>
    void operator()(std::string_view name, M&) {
        names.push_back(name);
    }
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, NameCollector& c) {
    t.Reflect(c);
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept IntKeyedMap = requires(T& m, const T& cm) {
    typename T::key_type;
    typename T::mapped_type;
    requires std::integral<typename T::key_type> && !std::same_as<typename T::key_type, bool>;
    cm.begin();
    cm.end();
    m.insert_or_assign(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};

template <class T>
concept Text = std::same_as<T, std::string>;

template <class>
inline constexpr bool kUnsupported = false;

// ---- writing ----

template <class F>
void WriteFloat(std::string& out, F v) {
    if (v != v) {
        out += "\"NaN\"";
    } else if (v == std::numeric_limits<F>::infinity()) {
        out += "\"Infinity\"";
    } else if (v == -std::numeric_limits<F>::infinity()) {
        out += "\"-Infinity\"";
    } else {
        out += NumberText::Plain(v);
    }
}

template <class T>
void WriteValue(std::string& out, const T& v);

template <class R>
struct MemberWriter {
    std::string& out;
    bool first = true;
    template <class M>
    void operator()(std::string_view name, const M& member) {
        if (!first) out += ',';
        first = false;
        JsonText::AppendQuoted(out, name);
        out += ':';
        WriteValue(out, member);
    }
};

template <class T>
void WriteValue(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(+static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(+v);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        WriteFloat(out, v);
    } else if constexpr (Text<T>) {
        JsonText::AppendQuoted(out, v);
    } else if constexpr (IsOptional<T>::value) {
        if (v) {
            WriteValue(out, *v);
        } else {
            out += "null";
        }
    } else if constexpr (IntKeyedMap<T>) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += std::to_string(+key);
            out += "\":";
            WriteValue(out, value);
        }
        out += '}';
    } else if constexpr (IsVector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : v) {
            if (!first) out += ',';
            first = false;
            WriteValue(out, static_cast<const typename T::value_type&>(item));
        }
        out += ']';
    } else if constexpr (Record<T>) {
        out += '{';
        MemberWriter<T> writer{out};
        // Reflect is written once for reading and writing, so it takes the record as
        // non-const; the writer only reads the members.
        const_cast<T&>(v).Reflect(writer);
        out += '}';
    } else {
        static_assert(kUnsupported<T>, "this member type has no saved-record form");
    }
}

// ---- reading ----

struct ReadContext {
    std::string path;  // of the member being read, e.g. CurrentLevelRnd.IdMapsRnd[2]
    std::string error;

    bool Fail(const std::string& what) {
        error = (path.empty() ? std::string("the record") : "member '" + path + "'") + ": " + what;
        return false;
    }
    bool Expected(const char* what, const JsonNode& n) {
        return Fail(std::string("expected ") + what + ", found " + n.KindName());
    }
};

// Appends a path step for the lifetime of the object.
class PathStep {
  public:
    PathStep(std::string& path, std::string_view step, bool index) : path_(path), size_(path.size()) {
        if (index) {
            path_ += '[';
            path_ += step;
            path_ += ']';
        } else {
            if (!path_.empty()) path_ += '.';
            path_ += step;
        }
    }
    ~PathStep() { path_.resize(size_); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

  private:
    std::string& path_;
    size_t size_;
};

enum class Integral { Yes, Fraction, TooLarge, NotANumber };

// The decimal digits (with a leading "-" if negative) of a number text that has an integral
// value, such as "5.0" -> "5" or "6.4e17" -> "640000000000000000" (Yes); Fraction when it has
// one; TooLarge past 40 digits, which no integer type holds. Any exponent is safe to give.
Integral IntegralDigits(std::string_view text, std::string& digits);

// A number's text for an error message, shortened when long.
std::string NumberForMessage(std::string_view text);

// Index of the record member that a text member named `name` fills, or -1.
int MatchMember(const std::vector<std::string_view>& names, std::string_view name);

inline bool OutOfRange(const JsonNode& n, ReadContext& cx) {
    return cx.Fail("the number " + NumberForMessage(n.text) + " is out of range");
}

template <class I>
bool ReadInteger(const JsonNode& n, I& v, ReadContext& cx) {
    if (n.kind == JsonNode::Kind::Integer) {
        using L = std::numeric_limits<I>;
        if constexpr (std::is_signed_v<I>) {
            if (n.integer >= L::min() && n.integer <= L::max()) {
                v = static_cast<I>(n.integer);
                return true;
            }
        } else {
            if (n.integer >= 0 && static_cast<std::uint64_t>(n.integer) <= L::max()) {
                v = static_cast<I>(n.integer);
                return true;
            }
        }
        return OutOfRange(n, cx);
    }
    if (n.kind == JsonNode::Kind::Unsigned) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) == sizeof(std::uint64_t)) {
            v = static_cast<I>(n.unsigned_);
            return true;
        }
        return OutOfRange(n, cx);
    }
    if (n.kind == JsonNode::Kind::Float) {
        // An integral value written with a point or an exponent (5.0, 6.4e17), read exactly;
        // one beyond 64 bits (1e19, 99999999999999999999) is out of range, never wrapped or 0.
        std::string digits;
        switch (IntegralDigits(n.text, digits)) {
            case Integral::Yes:
                break;
            case Integral::TooLarge:
                return OutOfRange(n, cx);
            case Integral::Fraction:
            case Integral::NotANumber:
                return cx.Fail("expected an integer, found " + NumberForMessage(n.text));
        }
        JsonNode whole;
        whole.text = n.text;
        const char* end = digits.data() + digits.size();
        if (auto r = std::from_chars(digits.data(), end, whole.integer);
            r.ec == std::errc() && r.ptr == end) {
            whole.kind = JsonNode::Kind::Integer;
        } else if (auto u = std::from_chars(digits.data(), end, whole.unsigned_);
                   digits[0] != '-' && u.ec == std::errc() && u.ptr == end) {
            whole.kind = JsonNode::Kind::Unsigned;
        } else {
            return OutOfRange(n, cx);
        }
        return ReadInteger(whole, v, cx);
    }
    return cx.Expected("an integer", n);
}

template <class F>
bool ReadFloat(const JsonNode& n, F& v, ReadContext& cx) {
    if (n.IsNumber()) {
        std::optional<F> parsed;
        if constexpr (std::is_same_v<F, float>) {
            parsed = NumberText::ParseFloat(n.text);
        } else {
            parsed = NumberText::ParseDouble(n.text);
        }
        if (!parsed) return OutOfRange(n, cx);
        v = *parsed;
        return true;
    }
    if (n.kind == JsonNode::Kind::String) {
        if (n.text == "NaN") {
            v = std::numeric_limits<F>::quiet_NaN();
            return true;
        }
        if (n.text == "Infinity" || n.text == "-Infinity") {
            v = n.text[0] == '-' ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
            return true;
        }
    }
    return cx.Expected("a number", n);
}

template <class T>
bool ReadValue(const JsonNode& n, T& v, ReadContext& cx);

template <class R>
struct MemberReader {
    int target;
    const JsonNode& node;
    ReadContext& cx;
    int index = 0;
    bool ok = true;
    template <class M>
    void operator()(std::string_view name, M& member) {
        if (index++ != target) return;
        PathStep step(cx.path, name, false);
        ok = ReadValue(node, member, cx);
    }
};

template <class R>
bool ReadRecord(const JsonNode& n, R& r, ReadContext& cx) {
    if (n.kind != JsonNode::Kind::Object) return cx.Expected("an object", n);
    NameCollector names;
    r.Reflect(names);
    // Text order, so that of two members filling one record member the later one wins.
    for (const JsonMember& m : n.members) {
        const int target = MatchMember(names.names, m.name);
        if (target < 0) continue;
        MemberReader<R> reader{target, m.value, cx};
        r.Reflect(reader);
        if (!reader.ok) return false;
    }
    return true;
}

template <class T>
bool ReadValue(const JsonNode& n, T& v, ReadContext& cx) {
    if constexpr (std::is_same_v<T, bool>) {
        if (n.kind != JsonNode::Kind::Bool) return cx.Expected("true or false", n);
        v = n.boolean;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(n, raw, cx)) return false;
        v = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(n, v, cx);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return ReadFloat(n, v, cx);
    } else if constexpr (Text<T>) {
        if (n.kind == JsonNode::Kind::Null) {
            v.clear();
            return true;
        }
        if (n.kind != JsonNode::Kind::String) return cx.Expected("a string", n);
        v = n.text;
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (n.kind == JsonNode::Kind::Null) {
            v.reset();
            return true;
        }
        if (!v) v.emplace();
        return ReadValue(n, *v, cx);
    } else if constexpr (IntKeyedMap<T>) {
        if (n.kind != JsonNode::Kind::Object) return cx.Expected("an object", n);
        using K = typename T::key_type;
        for (const JsonMember& m : n.members) {
            K key{};
            const char* end = m.name.data() + m.name.size();
            auto r = std::from_chars(m.name.data(), end, key);
            if (m.name.empty() || r.ec != std::errc() || r.ptr != end) {
                return cx.Fail("the member name '" + m.name + "' is not an integer key");
            }
            PathStep step(cx.path, m.name, true);
            typename T::mapped_type value{};
            if (!ReadValue(m.value, value, cx)) return false;
            v.insert_or_assign(key, std::move(value));
        }
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (n.kind != JsonNode::Kind::Array) return cx.Expected("an array", n);
        T items;
        items.reserve(n.items.size());
        for (size_t i = 0; i < n.items.size(); ++i) {
            PathStep step(cx.path, std::to_string(i), true);
            typename T::value_type item{};
            if (!ReadValue(n.items[i], item, cx)) return false;
            items.push_back(std::move(item));
        }
        v = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        return ReadRecord(n, v, cx);
    } else {
        static_assert(kUnsupported<T>, "this member type has no saved-record form");
        return false;
    }
}

}  // namespace record_detail

class RecordCodec {
  public:
    template <record_detail::Record R>
    static std::string Write(const R& record) {
        std::string out;
        record_detail::WriteValue(out, record);
        return out;
    }

    // Saved records are a few kilobytes; a parsed text takes many times its size in memory, so a
    // longer one fails the read before it is parsed.
    static constexpr size_t kMaxTextBytes = 1u << 20;

    template <record_detail::Record R>
    static RecordReadResult Read(std::string_view text, R& record) {
        static_assert(std::is_copy_constructible_v<R> && std::is_move_assignable_v<R>,
                      "a record is read into a copy, so it must be copyable");
        RecordReadResult result;
        if (text.size() > kMaxTextBytes) {
            result.status = RecordReadResult::Status::Failed;
            result.error = "the record text is " + std::to_string(text.size()) +
                           " bytes, above the limit of " + std::to_string(kMaxTextBytes) + " (1 MiB)";
            return result;
        }
        JsonNode root;
        std::string error;
        if (!JsonNode::Parse(text, root, error)) {
            result.status = RecordReadResult::Status::Failed;
            result.error = "malformed record text: " + error;
            return result;
        }
        if (root.kind == JsonNode::Kind::Null) {
            result.status = RecordReadResult::Status::Null;
            return result;
        }
        R copy = record;
        record_detail::ReadContext cx;
        if (!record_detail::ReadRecord(root, copy, cx)) {
            result.status = RecordReadResult::Status::Failed;
            result.error = std::move(cx.error);
            return result;
        }
        record = std::move(copy);
        return result;
    }
};

}  // namespace engine
