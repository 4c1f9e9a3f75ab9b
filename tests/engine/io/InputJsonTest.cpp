/*
 * Checks that nesting depth is counted on the raw text, and that different parse failures all
 * arrive as JsonError with two messages, one of which leaves the input's own text out.
 */
#include "engine/io/InputJson.h"

#include <gtest/gtest.h>

#include <string>

using engine::io::JsonError;
using engine::io::ParseJson;

TEST(InputJson, DepthCountsBracketsOutsideStrings) {
    using engine::io::JsonDepth;
    EXPECT_EQ(JsonDepth("1"), 0u);
    // The object, its array, the object in it and the empty array make 4; the later {} reaches
    // only 2.
    EXPECT_EQ(JsonDepth(R"({"a": [1, {"b": []}], "c": {}})"), 4u);
    // An escaped quote does not end its string, and an escaped backslash does not hide the closing
    // quote.
    EXPECT_EQ(JsonDepth(R"(["[[[", "\"[[", "\\"])"), 1u);
    // Counting stops just past the limit, however deep the text goes.
    EXPECT_EQ(JsonDepth(std::string(100000, '['), 256), 257u);
}

TEST(InputJson, EveryErrorKindBecomesOneErrorWithAndWithoutTheText) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const struct {
        std::string text;
        const char* what;
        const char* withoutText;
    } cases[] = {
        {R"({"timeoutMs": 1e400})", "malformed JSON: number overflow parsing '1e400'",
         "malformed JSON: a number too large for a double"},
        {R"({"key": secret})", "malformed JSON: parse error at line 1", "malformed JSON at byte 9"},
        {"", "malformed JSON: parse error", "malformed JSON at byte 1"},
        {deep, "JSON nested deeper than 256 levels", "JSON nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        try {
            ParseJson<nlohmann::ordered_json>(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& e) {
            // A prefix test: rfind from position 0 matches only at the start, so the parser's
            // further details may vary.
            EXPECT_EQ(std::string(e.what()).rfind(c.what, 0), 0u) << e.what();
            EXPECT_EQ(e.withoutText(), c.withoutText);
        }
    }
    // 256 levels are still read.
    EXPECT_EQ(ParseJson(std::string(256, '[') + std::string(256, ']')).size(), 1u);
}
