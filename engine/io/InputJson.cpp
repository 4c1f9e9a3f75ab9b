/*
 * Measures bracket nesting with a flat scan, without recursion, and rewrites the JSON library's
 * exceptions into JsonError texts. ParseJson runs the scan before the parser and passes whatever
 * the parser throws to JsonError::From.
 */
#include "engine/io/InputJson.h"

namespace engine::io {

size_t JsonDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. The text
            // {"a":["]"]} therefore has depth 2.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                // Stops at limit + 1, which is all a caller needs to refuse the text.
                if (deepest > limit) return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string DescribeJsonError(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        const size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

JsonError JsonError::From(const nlohmann::json::exception& e) {
    std::string plain = "malformed JSON";
    // Only the byte offset is taken from the exception, because its message may quote the
    // document. Other exception kinds keep the bare "malformed JSON".
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
        plain += " at byte " + std::to_string(parse->byte);
    else if (dynamic_cast<const nlohmann::json::out_of_range*>(&e))
        plain += ": a number too large for a double";
    return JsonError("malformed JSON: " + DescribeJsonError(e), std::move(plain));
}

JsonError JsonError::TooDeep() {
    std::string what = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return JsonError(what, what);
}

}  // namespace engine::io
