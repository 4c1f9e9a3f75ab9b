#pragma once
// A parsed JSON text as the record codec reads it: objects keep every member in text order
// (duplicates included) and numbers keep their exact text, so a float member is read from
// its digits directly and never rounded twice through a double.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonMember;

struct JsonNode {
    enum class Kind { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;     // Kind::Integer
    std::uint64_t unsigned_ = 0;  // Kind::Unsigned (above the int64 range)
    std::string text;             // the string's value, or the number's digits as written
    std::vector<JsonNode> items;
    std::vector<JsonMember> members;

    bool IsNumber() const { return kind == Kind::Integer || kind == Kind::Unsigned || kind == Kind::Float; }
    // "null", "a boolean", "a number", "a string", "an array", "an object".
    const char* KindName() const;

    // Parses one whole JSON text (strict: nothing but white space after it). On failure
    // returns false and sets `error` to a description with the line and column.
    static bool Parse(std::string_view text, JsonNode& out, std::string& error);
};

struct JsonMember {
    std::string name;
    JsonNode value;
};

}  // namespace engine
