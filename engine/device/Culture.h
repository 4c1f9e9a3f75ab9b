#pragma once
// Cultures: the rules that depend on the device's language settings. The game needs few of them:
// the decimal separator of displayed numbers and whether casing follows the Turkish dotted and
// dotless i. Everything written to files uses the invariant culture.
//
// Casing works on UTF-8 text with simple one-to-one letter mappings for ASCII, Latin-1 Supplement,
// Latin Extended-A, basic Greek and basic Cyrillic; other characters, and bytes that are not valid
// UTF-8, pass through unchanged. Outside Turkish rules, I/i pair as in English and the special
// letters map by their standard simple mappings (İ -> i, ı -> I, ſ -> S, ÿ <-> Ÿ); ß has no single
// upper-case letter and stays. Turkish rules add i -> İ and I -> ı.
#include <string>
#include <string_view>

namespace engine::device {

class Culture {
  public:
    // The invariant culture: name "", "." as decimal separator, no Turkish casing.
    Culture();
    Culture(std::string name, std::string decimalSeparator, bool turkishCasing);

    static const Culture& Invariant();
    // A culture for a language tag such as "en-US", "de-DE", "tr-TR": known languages get their
    // decimal separator ("," for most of continental Europe) and Turkish casing for "tr" and "az";
    // unknown tags get the invariant rules under that name.
    static Culture FromName(std::string_view name);

    // The current culture (settings and tests choose it; invariant until set). Thread-safe.
    static Culture Current();
    static void SetCurrent(const Culture& culture);

    const std::string& name() const { return name_; }
    const std::string& decimalSeparator() const { return decimalSeparator_; }
    bool turkishCasing() const { return turkishCasing_; }

    bool operator==(const Culture&) const = default;

    // Sets the current culture for a scope and restores the previous one (tests).
    class Scope {
      public:
        explicit Scope(const Culture& culture);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        std::string previousName_;
        std::string previousSeparator_;
        bool previousTurkish_;
    };

  private:
    std::string name_;
    std::string decimalSeparator_;
    bool turkishCasing_ = false;
};

std::string ToLower(std::string_view text, const Culture& culture);
std::string ToUpper(std::string_view text, const Culture& culture);
std::string ToLowerInvariant(std::string_view text);
std::string ToUpperInvariant(std::string_view text);
// The first letter of each word in upper case, the rest left as it is (lower-case the text first
// for "Title Case"). A word starts at a letter not preceded by a letter, a digit or an apostrophe
// (' or ’), so "don't" stays one word.
std::string ToTitleCase(std::string_view text, const Culture& culture);

}  // namespace engine::device
