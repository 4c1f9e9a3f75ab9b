#pragma once
// UrlOpener: opens a web page or a store page. Only http and https addresses with a host, and the
// store's form "market://details?id=" + a package id, are accepted; anything else is refused and
// logged without the address's query. An accepted address starts `xdg-open` with the address as
// its one argument (never through a shell) when starting the opener is on (windowed runs and
// tests); headless, it is only recorded. Calls and the opener's exit are journalled in the desktop
// journal.
#include <string>

namespace engine::services::desktop {

class UrlOpener {
  public:
    // Returns whether the address was accepted.
    static bool Open(const std::string& address);
    static bool IsAccepted(const std::string& address);
    // The address without its query and fragment, and with control characters replaced: what
    // the log shows of it.
    static std::string ForLog(const std::string& address);

    static void SetStartsOpener(bool on);
    static bool startsOpener();

    static void Reset();
};

}  // namespace engine::services::desktop
