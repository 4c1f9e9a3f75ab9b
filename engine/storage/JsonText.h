#pragma once
// Pieces of JSON text written by hand, where the exact characters matter.
#include <string>
#include <string_view>

namespace engine {

class JsonText {
  public:
    // Appends `value` as a JSON string: quote and backslash escaped, \b \f \n \r \t by name,
    // other control characters as \u00XX, everything else as UTF-8. Bytes that are not valid
    // UTF-8 become U+FFFD, so the text always parses back.
    static void AppendQuoted(std::string& out, std::string_view value);
};

}  // namespace engine
