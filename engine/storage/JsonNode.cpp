/*
 * Turns JSON text into a tree of nodes by handling the events of nlohmann's SAX parser, so no
 * intermediate document is built. Parse() drives a Builder whose open containers form a stack: a
 * start event pushes one, an end event pops it and adds it to its parent, and scalars are added
 * directly. A handler that returns false stops the parse, and its message becomes the caller's
 * error.
 */
#include "engine/storage/JsonNode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

namespace {

// Deeper texts are refused before they can exhaust the stack (saved records are shallow).
constexpr size_t kMaxDepth = 256;

// Builds a JsonNode tree from the library's event stream.
class Builder {
  public:
    using json = nlohmann::json;

    JsonNode root;
    std::string error;

    bool null() { return Add(JsonNode{}); }
    bool boolean(bool v) {
        JsonNode n;
        n.kind = JsonNode::Kind::Bool;
        n.boolean = v;
        return Add(std::move(n));
    }
    bool number_integer(json::number_integer_t v) {
        JsonNode n;
        n.kind = JsonNode::Kind::Integer;
        n.integer = v;
        n.text = std::to_string(v);
        return Add(std::move(n));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        JsonNode n;
        // The library reports non-negative integers here, so those that fit are stored as Integer:
        // 5 does, while 9223372036854775808, one past INT64_MAX, becomes Unsigned.
        if (v <= static_cast<json::number_unsigned_t>(INT64_MAX)) {
            n.kind = JsonNode::Kind::Integer;
            n.integer = static_cast<std::int64_t>(v);
        } else {
            n.kind = JsonNode::Kind::Unsigned;
            n.unsigned_ = v;
        }
        n.text = std::to_string(v);
        return Add(std::move(n));
    }
    bool number_float(json::number_float_t, const std::string& raw) {
        JsonNode n;
        n.kind = JsonNode::Kind::Float;
        // The rounded double is ignored and the digits kept; integers too large for 64 bits also
        // arrive here.
        n.text = raw;
        return Add(std::move(n));
    }
    bool string(std::string& v) {
        JsonNode n;
        n.kind = JsonNode::Kind::String;
        n.text = std::move(v);
        return Add(std::move(n));
    }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    bool key(std::string& k) {
        // Held until the member's value is complete, which for a container is only after its own
        // end event.
        keys_.back() = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        // The library's message starts with its own error id in brackets; keep the rest.
        std::string what = ex.what();
        const size_t close = what.find("] ");
        error = close == std::string::npos ? what : what.substr(close + 2);
        return false;
    }

  private:
    std::vector<JsonNode> open_;
    // Runs parallel to open_, one pending member name per container; the slot of an array stays
    // empty.
    std::vector<std::string> keys_;

    bool Fail(const char* message) {
        error = message;
        return false;
    }
    bool Open(JsonNode::Kind kind) {
        // Tested before the push, so 256 containers may be open at once and the next is refused.
        if (open_.size() >= kMaxDepth) return Fail("the text is nested too deeply");
        JsonNode n;
        n.kind = kind;
        open_.push_back(std::move(n));
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        JsonNode n = std::move(open_.back());
        open_.pop_back();
        // Both stacks shrink before Add(), so the node lands in its parent, or in root when it was
        // the outermost.
        keys_.pop_back();
        return Add(std::move(n));
    }
    bool Add(JsonNode&& n) {
        if (open_.empty()) {
            root = std::move(n);
        } else if (open_.back().kind == JsonNode::Kind::Object) {
            open_.back().members.push_back(JsonMember{std::move(keys_.back()), std::move(n)});
        } else {
            open_.back().items.push_back(std::move(n));
        }
        return true;
    }
};

}  // namespace

const char* JsonNode::KindName() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Integer:
        case Kind::Unsigned:
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array";
        case Kind::Object:
            return "an object";
    }
    return "a value";
}

bool JsonNode::Parse(std::string_view text, JsonNode& out, std::string& error) {
    Builder builder;
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                              nlohmann::json::input_format_t::json, true);
    if (!ok) {
        error = builder.error.empty() ? "malformed JSON text" : builder.error;
        return false;
    }
    // Reached only on success, so a failed parse leaves out untouched.
    out = std::move(builder.root);
    return true;
}

}  // namespace engine
