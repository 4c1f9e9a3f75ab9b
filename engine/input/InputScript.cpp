/*
 * Parses a timed input script into a list of events, stopping at the first bad line by throwing
 * ScriptError. Load reads the file and hands its text to Parse, which cuts it into numbered lines
 * and feeds them in order to one Parser. For each line the parser reads the time, the verb and its
 * arguments, then checks the event against what came before: the pause state and the previous
 * time. The order of lines therefore matters, and an event joins the list only after every check
 * has passed.
 */
#include "engine/input/InputScript.h"

#include "engine/input/KeyNames.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace engine {

namespace {

// Far beyond any run, and small enough that the nanosecond count cannot overflow.
constexpr double kMaxSeconds = 1.0e9;

// A fixed set, independent of locale. The carriage return is in it so that CRLF files parse; the
// newline is not needed, as Parse has already split on it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first whitespace-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    // Both the word and the remainder end up trimmed, so callers can test rest.empty() for surplus
    // arguments, and tap can take the remainder as a name.
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest = Trim(rest.substr(end));
    return word;
}

// Plain decimals only: optional sign (when allowed), digits, an optional "." and digits.
// No exponents, no "inf"/"nan", no thousands separators, no "," decimal point.
bool IsDecimal(std::string_view s, bool allowSign) {
    if (allowSign && !s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    bool digits = false, point = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // At least one digit is required: "5." and ".5" pass, while "." and an empty word do not.
    return digits;
}

// std::from_chars ignores the locale, which keeps "." as the decimal point, but it does not accept
// a leading plus, so that is dropped first. A value too large for a double gives nullopt.
std::optional<double> ToDouble(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double value = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

struct VerbInfo {
    std::string_view word;
    ScriptVerb verb;
};

constexpr VerbInfo kVerbs[] = {
    {"down", ScriptVerb::Down},
    {"move", ScriptVerb::Move},
    {"up", ScriptVerb::Up},
    {"down2", ScriptVerb::Down2},
    {"move2", ScriptVerb::Move2},
    {"up2", ScriptVerb::Up2},
    {"tap", ScriptVerb::Tap},
    {"key", ScriptVerb::Key},
    {"pause", ScriptVerb::Pause},
    {"resume", ScriptVerb::Resume},
    {"focus-lost", ScriptVerb::FocusLost},
    {"focus", ScriptVerb::Focus},
    {"quit", ScriptVerb::Quit},
};

std::optional<ScriptVerb> FindVerb(std::string_view word) {
    // Whole words are compared, so "down2" cannot match "down" and the table order does not
    // matter.
    for (const VerbInfo& v : kVerbs) {
        if (v.word == word) return v.verb;
    }
    return std::nullopt;
}

bool TakesPosition(ScriptVerb v) {
    return v == ScriptVerb::Down || v == ScriptVerb::Move || v == ScriptVerb::Up || v == ScriptVerb::Down2 ||
           v == ScriptVerb::Move2 || v == ScriptVerb::Up2;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// One instance serves one script, because the pause state, the previous time and the events carry
// over from line to line.
class Parser {
  public:
    explicit Parser(const std::string& source) : source_(source) {}

    void Line(std::string_view raw, int number) {
        number_ = number;
        // Kept with its comment, so that an error can quote the line as written.
        text_ = std::string(Trim(raw));
        std::string_view rest = raw.substr(0, raw.find('#'));
        if (Trim(rest).empty()) return;

        ScriptEvent e;
        e.line = number;
        e.timeNs = Time(NextWord(rest));

        const std::string_view word = NextWord(rest);
        if (word.empty()) Fail("missing verb after the time");
        const std::optional<ScriptVerb> verb = FindVerb(word);
        if (!verb) Fail("unknown verb " + Quoted(word));
        e.verb = *verb;

        if (TakesPosition(e.verb)) {
            const std::string_view x = NextWord(rest), y = NextWord(rest);
            // An empty y means fewer than two words; anything left in rest means more than two.
            if (y.empty() || !rest.empty()) Fail(std::string(word) + " expects two numbers X Y");
            e.position = {Coordinate(x), Coordinate(y)};
        } else if (e.verb == ScriptVerb::Tap) {
            if (rest.empty()) Fail("tap expects an object name");
            // The name may contain spaces: "tap Play Button" gives "Play Button". It cannot
            // contain '#', which was cut off above.
            e.name = std::string(rest);
        } else if (e.verb == ScriptVerb::Key) {
            const std::string_view key = NextWord(rest);
            if (key.empty() || !rest.empty()) Fail("key expects one key name");
            if (!KeyNames::IsValid(key)) Fail("unknown key name " + Quoted(key));
            e.name = std::string(key);
        } else if (!rest.empty()) {
            Fail(std::string(word) + " takes no arguments");
        }

        // The pause state changes here and nothing checks it at the end, which is what lets a
        // script end paused.
        if (e.verb == ScriptVerb::Pause) {
            if (paused_) Fail("pause while already paused");
            paused_ = true;
        } else if (e.verb == ScriptVerb::Resume) {
            if (!paused_) Fail("resume without a pause");
            paused_ = false;
        } else if (paused_ && e.verb != ScriptVerb::Focus && e.verb != ScriptVerb::FocusLost) {
            // No frame runs while paused: nothing else could reach the game there.
            Fail("only focus and focus-lost may come between pause and resume");
        }

        // Equal times are allowed, and such events keep their order in the script.
        if (!events_.empty() && e.timeNs < events_.back().timeNs) {
            Fail("time goes back (the event before is at " + previousTime_ + " s)");
        }
        // The time as written, so the message can show "1.50" and not a nanosecond count.
        previousTime_ = timeWord_;
        events_.push_back(std::move(e));
    }

    std::vector<ScriptEvent> Take() { return std::move(events_); }

  private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ScriptError(source_, number_, message, text_);
    }

    // Returns nanoseconds and keeps the word for later messages. 0.2 becomes 200000 microseconds,
    // then 200000000 ns; 1.2345678 rounds to 1234568 microseconds, then 1234568000 ns.
    int64_t Time(std::string_view word) {
        timeWord_ = std::string(word);
        // Only a well-formed number with a minus counts as negative, so "-0" ends here while
        // "-abc" is reported as malformed below.
        if (!word.empty() && word.front() == '-' && IsDecimal(word, true))
            Fail("negative time " + Quoted(word));
        if (!IsDecimal(word, false)) Fail("malformed time " + Quoted(word) + " (seconds, like 1.25)");
        const std::optional<double> seconds = ToDouble(word);
        if (!seconds || *seconds > kMaxSeconds) Fail("time out of range " + Quoted(word));
        // Whole microseconds, so that decimal times such as 0.2 land on exact nanosecond counts.
        return static_cast<int64_t>(std::llround(*seconds * 1.0e6)) * 1000;
    }

    float Coordinate(std::string_view word) const {
        if (!IsDecimal(word, true)) Fail("malformed number " + Quoted(word));
        const std::optional<double> value = ToDouble(word);
        // Checked before the cast, since converting a double beyond the float range is undefined
        // behaviour.
        if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) {
            Fail("number out of range " + Quoted(word));
        }
        return static_cast<float>(*value);
    }

    // A reference, so the name passed in must outlive the parser; in Parse it does.
    const std::string& source_;
    int number_ = 0;
    std::string text_;
    std::string timeWord_;
    std::string previousTime_;
    bool paused_ = false;
    std::vector<ScriptEvent> events_;
};

}  // namespace

std::vector<ScriptEvent> InputScript::Parse(std::string_view text, const std::string& sourceName) {
    Parser parser(sourceName);
    int number = 0;
    while (true) {
        ++number;
        const size_t end = text.find('\n');
        parser.Line(text.substr(0, end), number);
        // The last line need not end in a newline. Text that does end in one yields a final empty
        // line, which Line skips, and empty text gives an empty list.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parser.Take();
}

std::vector<ScriptEvent> InputScript::Load(const std::string& path) {
    // Binary mode leaves line endings untouched; Trim drops the carriage returns later.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, "cannot open the input script");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw ScriptError(path, "cannot read the input script");
    return Parse(content.str(), path);
}

}  // namespace engine
