#pragma once
// Settings: the program's outside-world configuration (service addresses and files, time-outs,
// latencies, account placeholders, package ids), read from `settings.json` in the data folder or
// from the file given with `--settings`. Every member has a default (docs/settings.md lists them
// with their meaning); a file only needs the members it changes.
//
// The file is one JSON object of groups, e.g. {"http": {"timeoutMs": 5000}}. A malformed file or a
// member of the wrong type is an error (SettingsError naming the member); an unknown member is
// ignored with a warning; a number out of its range is clamped with a warning. Account values
// (keys and ad unit ids) are never written to the log.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::services {

// An event journal and its optional upload.
struct JournalSettings {
    std::string journal;      // file name in the data folder (or an absolute path)
    std::string uploadUrl;    // "" keeps events in the journal only
    int batchSize = 50;       // events per upload request
    int retryBaseMs = 2000;   // first back-off after a failed upload; doubles per failure
    int retryMaxMs = 300000;  // back-off ceiling
    int latencyMs = 0;        // added to each upload's arrival (deterministic runs)
};

struct Settings {
    std::string productName = "Skyroll";
    std::string culture;  // "" is the invariant culture
    // Developer switches in the game (the recording panel's key); off in a shipped game.
    bool developerTools = false;

    struct Network {
        bool reachable = true;
    } network;

    struct Http {
        int timeoutMs = 10000;
        int maxBodyBytes = 1 << 20;
    } http;

    struct RemoteConfig {
        std::string url;   // http(s)://..., file:PATH, or "" for none
        std::string file;  // a local JSON file used when url is empty
        int latencyMs = 0;
        bool dependenciesAvailable = true;
    } remoteConfig;

    JournalSettings analytics{"analytics.jsonl"};
    JournalSettings attribution{"attribution.jsonl"};

    struct Ads {
        std::string sandboxFile = "ads_sandbox.json";
        std::string journal = "ads.jsonl";
        int latencyMs = 0;
        // A full-screen ad pauses the app while it shows and resumes it after, as on a phone.
        bool pauseAppForFullScreen = true;
        // Account placeholders of the stated forms: an 86-character key, 16 lower-case hex digits
        // per mediation unit, and the ad network's 38-character unit form.
        std::string mediationSdkKey =
            "SANDBOX_sdk_key_0000000000000000000000000000000000000000000000000000000000000000000000";
        std::string mediationInterstitialUnit = "00000000000000a1";
        std::string mediationRewardedUnit = "00000000000000a2";
        std::string mediationBannerUnit = "00000000000000a3";
        std::string mediationAppOpenUnit = "00000000000000a4";
        std::string networkAppOpenUnit = "ca-app-pub-0000000000000000/0000000001";
    } ads;

    struct Notifications {
        std::string scheduleFile = "notifications.json";
        // The player's answer to a permission request.
        bool grantPermission = true;
    } notifications;

    struct Review {
        int latencyMs = 0;
        // The review request and the launch each complete this many frames after the call, with
        // this error code (0 is none); a successful request carries the token.
        int requestFrames = 1;
        int requestError = 0;
        std::string token = "sandbox-review";
        int launchFrames = 1;
        int launchError = 0;
    } review;

    // The journal of the desktop services: notification deliveries, review calls, opened addresses.
    struct Desktop {
        std::string journal = "desktop.jsonl";
    } desktop;

    struct Packages {
        std::string game = "org.skyroll.game";
        std::string moreGames = "org.skyroll.moregames";
    } packages;

    std::string privacyUrl = "https://skyroll.example.org/policy/";

    // Every member at its default (account placeholders included).
    static Settings Defaults();
    // Reads a settings file; throws SettingsError when it is missing, malformed or mistyped.
    static Settings Load(const std::string& path);
    // Reads settings from JSON text; `origin` names the source in messages.
    static Settings Parse(const std::string& text, const std::string& origin);
    // The rule of a run: an explicit file must exist; otherwise `settings.json` in the data
    // folder is read when present, and the defaults are used when it is not.
    static Settings LoadForRun(const std::string& dataDir, const std::string& explicitPath);

    // Every setting as a JSON document of groups (the file format; account values included).
    nlohmann::ordered_json ToJson() const;
    // The dotted names of every setting ("http.timeoutMs", ...), in document order.
    static std::vector<std::string> Names();

    // The settings in force (defaults until set). Main thread.
    static const Settings& Current();
    static void SetCurrent(const Settings& settings);
};

}  // namespace engine::services
