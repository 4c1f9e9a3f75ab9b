/*
 * Checks an address against a short list of accepted forms, journals the attempt, and hands
 * accepted ones to xdg-open through the shared launcher when the opener is switched on. Open()
 * runs IsAccepted() first, and a refused address reaches the journal and log only in the form
 * ForLog() gives. The launcher's callback later adds a second journal entry with the exit.
 */
#include "engine/services/desktop/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"
#include "engine/services/desktop/Desktop.h"

namespace engine::services::desktop {

namespace {

constexpr const char* kService = "url";

bool openerOn = false;

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length test comes first because std::equal reads prefix.size() characters from text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// A package id: dot-separated names of letters, digits and underscores, each starting with a letter.
bool IsPackageId(const std::string& id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    // True while the next character must begin a name: "a..b" fails at the second dot, "com.1x" at
    // the digit, and a lone name such as "game" passes.
    bool segmentStart = true;
    for (char ch : id) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
        } else if (segmentStart) {
            if (!std::isalpha(c)) return false;
            segmentStart = false;
        } else if (!std::isalnum(c) && c != '_') {
            return false;
        }
    }
    return true;
}

bool HasHost(const std::string& address, size_t schemeLength) {
    size_t start = schemeLength;
    size_t end = address.find_first_of("/?#", start);
    return (end == std::string::npos ? address.size() : end) > start;
}

}  // namespace

bool UrlOpener::IsAccepted(const std::string& address) {
    if (std::any_of(address.begin(), address.end(),
                    [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return false;
    if (StartsWithNoCase(address, "https://")) return HasHost(address, 8);
    if (StartsWithNoCase(address, "http://")) return HasHost(address, 7);
    const std::string store = "market://details?id=";
    // All that follows the prefix must be the id, so an extra parameter such as "&x=1" is refused.
    if (StartsWithNoCase(address, store)) return IsPackageId(address.substr(store.size()));
    return false;
}

std::string UrlOpener::ForLog(const std::string& address) {
    // With neither mark present, find_first_of gives npos and substr keeps the whole address.
    std::string shown = address.substr(0, address.find_first_of("?#"));
    for (char& c : shown)
        if (IsControl(static_cast<unsigned char>(c))) c = '?';
    return shown;
}

bool UrlOpener::Open(const std::string& address) {
    bool accepted = IsAccepted(address);
    nlohmann::ordered_json call = Call(kService, "open");
    call["address"] = accepted ? address : ForLog(address);
    call["accepted"] = accepted;
    call["started"] = accepted && openerOn;
    Desktop::record().Append(std::move(call));
    if (!accepted) {
        log::Warn("Refused to open the address {} (only http, https and store pages are opened)",
                  ForLog(address));
        return false;
    }
    log::Info("Opening {}", ForLog(address));
    // The caller learns of acceptance, not of a start, so this is true although nothing is
    // launched.
    if (!openerOn) return true;
    Desktop::launcher().Start({"xdg-open", address}, [](const LaunchResult& r) {
        nlohmann::ordered_json j = Happened(kService, "openerExited");
        j["started"] = r.started;
        j["exitCode"] = r.exitCode;
        if (!r.error.empty()) j["error"] = r.error;
        Desktop::record().Append(std::move(j));
        if (!r.started)
            log::Info("xdg-open is not available ({}); the address was only recorded", r.error);
        else if (!r.exited || r.exitCode != 0)
            log::Info("xdg-open could not open the address (exit code {})", r.exitCode);
    });
    return true;
}

void UrlOpener::SetStartsOpener(bool on) {
    openerOn = on;
}

bool UrlOpener::startsOpener() {
    return openerOn;
}

void UrlOpener::Reset() {
    openerOn = false;
}

}  // namespace engine::services::desktop
