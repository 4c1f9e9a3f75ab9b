/*
 * Keeps one process-wide culture behind a mutex and builds cultures from language tags. Readers
 * get a copy of the current culture, so they can go on using it without the lock while another
 * thread sets a new one. Scope is built on Current and SetCurrent: it saves the old values on
 * entry and puts them back in its destructor.
 */
#include "engine/device/Culture.h"

#include <array>
#include <mutex>

namespace engine::device {

namespace {
std::mutex& CurrentMutex() {
    static std::mutex m;
    return m;
}

// Touch this only with CurrentMutex held.
Culture& CurrentStorage() {
    static Culture current;
    return current;
}

std::string_view Language(std::string_view tag) {
    auto cut = tag.find_first_of("-_");
    return cut == std::string_view::npos ? tag : tag.substr(0, cut);
}

// Languages writing decimals with a comma.
constexpr std::array<std::string_view, 30> kCommaLanguages = {
    "de", "fr", "es", "it", "pt", "nl", "ru", "tr", "az", "pl", "cs", "sk", "sl", "hr", "sr",
    "bg", "ro", "hu", "fi", "sv", "nb", "no", "da", "el", "uk", "be", "lt", "lv", "et", "id"};
}  // namespace

Culture::Culture() : decimalSeparator_(".") {}

Culture::Culture(std::string name, std::string decimalSeparator, bool turkishCasing)
    : name_(std::move(name)),
      decimalSeparator_(decimalSeparator.empty() ? "." : std::move(decimalSeparator)),
      turkishCasing_(turkishCasing) {}

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

// Just the language part counts, compared in ASCII lower case: "TR_tr" gives "tr", hence "," and
// Turkish casing, while name() keeps "TR_tr".
Culture Culture::FromName(std::string_view name) {
    std::string lang(Language(name));
    for (char& c : lang) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    bool comma = false;
    for (std::string_view l : kCommaLanguages) comma = comma || l == lang;
    return Culture(std::string(name), comma ? "," : ".", lang == "tr" || lang == "az");
}

Culture Culture::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentStorage();
}

void Culture::SetCurrent(const Culture& culture) {
    std::lock_guard lock(CurrentMutex());
    CurrentStorage() = culture;
}

// The parts are stored singly because Culture is still an incomplete type where Scope is declared
// inside it. Nested scopes must end in reverse order to restore the right culture.
Culture::Scope::Scope(const Culture& culture) {
    Culture previous = Current();
    previousName_ = previous.name();
    previousSeparator_ = previous.decimalSeparator();
    previousTurkish_ = previous.turkishCasing();
    SetCurrent(culture);
}

Culture::Scope::~Scope() {
    SetCurrent(Culture(previousName_, previousSeparator_, previousTurkish_));
}

}  // namespace engine::device
