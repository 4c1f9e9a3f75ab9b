/*
 * Appends a string as a quoted JSON literal that is valid UTF-8 whatever bytes come in. The text
 * is consumed from the front one sequence at a time: valid multi-byte sequences are copied as they
 * are, single characters are escaped where JSON requires it, and a byte that starts no valid
 * sequence is replaced.
 */
#include "engine/storage/JsonText.h"

#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0 when it is not one.
size_t ValidSequence(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Reads the first byte unchecked, so s must not be empty; the caller's loop ensures that.
    const std::uint8_t c = b(0);
    size_t len;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (b(i) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

void JsonText::AppendQuoted(std::string& out, std::string_view value) {
    out += '"';
    while (!value.empty()) {
        const char c = value.front();
        const size_t len = ValidSequence(value);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so checking resumes at the next: a cut-off E2 82 yields
            // two replacement characters.
            value.remove_prefix(1);
            continue;
        }
        if (len > 1) {
            out.append(value.data(), len);
            value.remove_prefix(len);
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
        value.remove_prefix(1);
    }
    out += '"';
}

}  // namespace engine
