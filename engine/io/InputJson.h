#pragma once
// Parsing JSON text that comes from outside (settings, templates, project settings, remote
// configuration): every error the library can raise (syntax, a number too large for a double,
// ...) becomes one JsonError, and nesting is limited before parsing, so that code walking the
// document (copies, dumps, template trees) can never run out of stack.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine::io {

// Deeper documents are refused: nothing we read needs more than a few dozen levels.
inline constexpr size_t kMaxJsonDepth = 256;

// what() says what is wrong and where ("malformed JSON: parse error at line 2, column 5: ...",
// "malformed JSON: number overflow parsing '1e400'", "JSON nested deeper than 256 levels"),
// without the library's error id and without the source, which the caller adds. withoutText()
// says the same without quoting any of the document ("malformed JSON at byte 12", "malformed
// JSON: a number too large for a double"), for files holding values that must not be logged.
class JsonError : public std::runtime_error {
  public:
    JsonError(const std::string& what, std::string withoutText)
        : std::runtime_error(what), withoutText_(std::move(withoutText)) {}
    const std::string& withoutText() const { return withoutText_; }

    // From any exception of the library.
    static JsonError From(const nlohmann::json::exception& e);
    static JsonError TooDeep();

  private:
    std::string withoutText_;
};

// The deepest nesting of arrays and objects in a text (brackets inside strings do not count),
// counting no further than `limit + 1`. Malformed text gives some depth; the parser then
// reports what is wrong with it.
size_t JsonDepth(std::string_view text, size_t limit = kMaxJsonDepth);

// The library's message without its "[json.exception.<kind>.<id>] " prefix.
std::string DescribeJsonError(const std::exception& e);

template <class J = nlohmann::json>
J ParseJson(std::string_view text) {
    if (JsonDepth(text) > kMaxJsonDepth) throw JsonError::TooDeep();
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonError::From(e);
    }
}

}  // namespace engine::io
