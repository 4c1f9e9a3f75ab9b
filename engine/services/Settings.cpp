/*
 * Reads, checks and writes the settings through one table, whose entries give a setting's name,
 * kind, number range and place in the struct. Parse starts from the defaults and assigns the
 * file's members through the table; ToJson and Names walk the same table, so a new entry appears
 * in all three. Malformed JSON or a wrong type throws SettingsError, while an unknown name or a
 * number out of range only logs a warning. The current settings are one process-wide value that
 * SetCurrent overwrites whole.
 */
#include "engine/services/Settings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/log/Log.h"
#include "engine/services/SettingsError.h"

namespace engine::services {

namespace {

using Json = nlohmann::json;

// Fixes both the JSON type a setting accepts and the C++ type behind its pointer: std::string, int
// or bool.
enum class Kind { Text, Int, Bool };

// One setting: where it lives in the file and in the struct, and the range of a number.
struct Field {
    const char* group;  // "" for a top-level member
    const char* name;
    Kind kind;
    // Gives the member's address inside the Settings passed in, without its type. `kind` must
    // match the member's real type, because Assign and ToJson cast the pointer by kind alone.
    std::function<void*(Settings&)> at;
    // Both ends are inclusive and used for integers only. An Int entry that leaves them out would
    // have each value clamped to 0.
    long long min = 0, max = 0;
};

// Serves direct members of Settings. A pointer to member cannot name a member of a nested struct,
// so grouped entries use lambdas instead.
template <class M>
std::function<void*(Settings&)> At(M Settings::*member) {
    return [member](Settings& s) -> void* { return &(s.*member); };
}

// Adds the same six settings under `group`, so every journal registered this way has the same
// names and ranges.
void AddJournal(std::vector<Field>& f, const char* group, JournalSettings Settings::*j) {
    // Joins two member pointers: `j` picks the journal inside Settings, and `field` picks the
    // member inside that journal.
    auto at = [j](auto field) {
        return std::function<void*(Settings&)>([j, field](Settings& s) -> void* { return &((s.*j).*field); });
    };
    f.push_back({group, "journal", Kind::Text, at(&JournalSettings::journal)});
    f.push_back({group, "uploadUrl", Kind::Text, at(&JournalSettings::uploadUrl)});
    f.push_back({group, "batchSize", Kind::Int, at(&JournalSettings::batchSize), 1, 1000});
    f.push_back({group, "retryBaseMs", Kind::Int, at(&JournalSettings::retryBaseMs), 10, 3'600'000});
    f.push_back({group, "retryMaxMs", Kind::Int, at(&JournalSettings::retryMaxMs), 10, 86'400'000});
    f.push_back({group, "latencyMs", Kind::Int, at(&JournalSettings::latencyMs), 0, 60'000});
}

// Built on first use and constant afterwards, so the pointers Find returns stay valid. The order
// of entries is the order in which Names lists them.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        f.push_back({"", "productName", Kind::Text, At(&Settings::productName)});
        f.push_back({"", "culture", Kind::Text, At(&Settings::culture)});
        f.push_back({"", "developerTools", Kind::Bool, At(&Settings::developerTools)});
        f.push_back({"", "privacyUrl", Kind::Text, At(&Settings::privacyUrl)});
        f.push_back(
            {"network", "reachable", Kind::Bool, [](Settings& s) -> void* { return &s.network.reachable; }});
        f.push_back({"http", "timeoutMs", Kind::Int, [](Settings& s) -> void* { return &s.http.timeoutMs; },
                     100, 60'000});
        // The upper end, 64 << 20, is 67,108,864 bytes and still fits the int it is stored in.
        f.push_back({"http", "maxBodyBytes", Kind::Int,
                     [](Settings& s) -> void* { return &s.http.maxBodyBytes; }, 1024, 64 << 20});
        f.push_back(
            {"remoteConfig", "url", Kind::Text, [](Settings& s) -> void* { return &s.remoteConfig.url; }});
        f.push_back(
            {"remoteConfig", "file", Kind::Text, [](Settings& s) -> void* { return &s.remoteConfig.file; }});
        f.push_back({"remoteConfig", "latencyMs", Kind::Int,
                     [](Settings& s) -> void* { return &s.remoteConfig.latencyMs; }, 0, 60'000});
        f.push_back({"remoteConfig", "dependenciesAvailable", Kind::Bool,
                     [](Settings& s) -> void* { return &s.remoteConfig.dependenciesAvailable; }});
        AddJournal(f, "analytics", &Settings::analytics);
        AddJournal(f, "attribution", &Settings::attribution);
        f.push_back(
            {"ads", "sandboxFile", Kind::Text, [](Settings& s) -> void* { return &s.ads.sandboxFile; }});
        f.push_back({"ads", "journal", Kind::Text, [](Settings& s) -> void* { return &s.ads.journal; }});
        f.push_back({"ads", "latencyMs", Kind::Int, [](Settings& s) -> void* { return &s.ads.latencyMs; }, 0,
                     60'000});
        f.push_back({"ads", "pauseAppForFullScreen", Kind::Bool,
                     [](Settings& s) -> void* { return &s.ads.pauseAppForFullScreen; }});
        f.push_back({"ads", "mediationSdkKey", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.mediationSdkKey; }});
        f.push_back({"ads", "mediationInterstitialUnit", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.mediationInterstitialUnit; }});
        f.push_back({"ads", "mediationRewardedUnit", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.mediationRewardedUnit; }});
        f.push_back({"ads", "mediationBannerUnit", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.mediationBannerUnit; }});
        f.push_back({"ads", "mediationAppOpenUnit", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.mediationAppOpenUnit; }});
        f.push_back({"ads", "networkAppOpenUnit", Kind::Text,
                     [](Settings& s) -> void* { return &s.ads.networkAppOpenUnit; }});
        f.push_back({"notifications", "scheduleFile", Kind::Text,
                     [](Settings& s) -> void* { return &s.notifications.scheduleFile; }});
        f.push_back({"notifications", "grantPermission", Kind::Bool,
                     [](Settings& s) -> void* { return &s.notifications.grantPermission; }});
        f.push_back({"review", "latencyMs", Kind::Int,
                     [](Settings& s) -> void* { return &s.review.latencyMs; }, 0, 60'000});
        f.push_back({"review", "requestFrames", Kind::Int,
                     [](Settings& s) -> void* { return &s.review.requestFrames; }, 1, 100'000});
        // The range reaches below zero, unlike those of the delays and frame counts, so negative
        // values pass unchanged.
        f.push_back({"review", "requestError", Kind::Int,
                     [](Settings& s) -> void* { return &s.review.requestError; }, -1'000'000, 1'000'000});
        f.push_back({"review", "token", Kind::Text, [](Settings& s) -> void* { return &s.review.token; }});
        f.push_back({"review", "launchFrames", Kind::Int,
                     [](Settings& s) -> void* { return &s.review.launchFrames; }, 1, 100'000});
        f.push_back({"review", "launchError", Kind::Int,
                     [](Settings& s) -> void* { return &s.review.launchError; }, -1'000'000, 1'000'000});
        f.push_back(
            {"desktop", "journal", Kind::Text, [](Settings& s) -> void* { return &s.desktop.journal; }});
        f.push_back({"packages", "game", Kind::Text, [](Settings& s) -> void* { return &s.packages.game; }});
        f.push_back({"packages", "moreGames", Kind::Text,
                     [](Settings& s) -> void* { return &s.packages.moreGames; }});
        return f;
    }();
    return fields;
}

// The group "http" and the name "timeoutMs" give "http.timeoutMs"; an empty group gives the bare
// name, such as "culture".
std::string DottedName(const Field& f) {
    return *f.group ? std::string(f.group) + "." + f.name : std::string(f.name);
}

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Text:
            return "a text";
        case Kind::Int:
            return "an integer";
        case Kind::Bool:
            return "true or false";
    }
    return "?";
}

const char* TypeName(const Json& v) {
    if (v.is_string()) return "text";
    if (v.is_boolean()) return "boolean";
    // Integers must be tested before numbers in general, since is_number holds for both. A value
    // written 2.0 is stored as floating point and so is named a number with a fraction.
    if (v.is_number_integer()) return "integer";
    if (v.is_number()) return "number with a fraction";
    if (v.is_object()) return "object";
    if (v.is_array()) return "array";
    // Null is the one kind a parsed document can still hold here.
    return "null";
}

// Checks the type before it asks for the address, so a refused value leaves the settings as they
// were.
void Assign(Settings& s, const Field& f, const Json& v, const std::string& origin) {
    std::string name = DottedName(f);
    // Nothing is converted between kinds: the text "5" and the number 5.0 are both refused for an
    // integer setting.
    bool typeOk = (f.kind == Kind::Text && v.is_string()) || (f.kind == Kind::Bool && v.is_boolean()) ||
                  (f.kind == Kind::Int && v.is_number_integer());
    if (!typeOk)
        throw SettingsError(origin + ": setting '" + name + "' must be " + KindName(f.kind) + " (found " +
                            TypeName(v) + ")");
    void* p = f.at(s);
    switch (f.kind) {
        case Kind::Text:
            *static_cast<std::string*>(p) = v.get<std::string>();
            break;
        case Kind::Bool:
            *static_cast<bool*>(p) = v.get<bool>();
            break;
        case Kind::Int: {
            // Integers above the long long range are capped first. Without that,
            // 18446744073709551615 would convert to -1 and http.timeoutMs would be clamped to its
            // minimum of 100 instead of its maximum of 60000.
            long long n = v.is_number_unsigned() &&
                                  v.get<unsigned long long>() >
                                      static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                              ? std::numeric_limits<long long>::max()
                              : v.get<long long>();
            // A batchSize of 5000 becomes 1000, with a warning. The ranges in the table all fit an
            // int, so the narrowing cast after this loses nothing; a new entry must keep to that.
            long long clamped = std::clamp(n, f.min, f.max);
            if (clamped != n)
                log::Warn("{}: setting '{}' = {} is outside [{}, {}]; using {}", origin, name, n, f.min,
                          f.max, clamped);
            *static_cast<int*>(p) = static_cast<int>(clamped);
            break;
        }
    }
}

// An empty group finds top-level settings only. Returns null when there is no such entry, which
// Parse treats as an unknown name.
const Field* Find(const std::string& group, const std::string& name) {
    for (const Field& f : Fields())
        if (group == f.group && name == f.name) return &f;
    return nullptr;
}

bool IsGroup(const std::string& group) {
    // The empty string marks top-level entries in the table. Without this test a JSON member with
    // an empty key would pass as a group and could set them a second way.
    if (group.empty()) return false;
    for (const Field& f : Fields())
        if (group == f.group) return true;
    return false;
}

// Raises the maximum to the base, never the reverse: a base of 5000 with a maximum of 1000 makes
// both 5000. The base's own upper limit is below the maximum's, so the raised value stays in
// range.
void CheckBackOff(JournalSettings& j, const char* group, const std::string& origin) {
    if (j.retryMaxMs < j.retryBaseMs) {
        log::Warn("{}: setting '{}.retryMaxMs' is below '{}.retryBaseMs'; using {}", origin, group, group,
                  j.retryBaseMs);
        j.retryMaxMs = j.retryBaseMs;
    }
}

Settings& CurrentStorage() {
    // Created on first use, so it can be read before any SetCurrent and then holds the defaults.
    static Settings current;
    return current;
}

}  // namespace

Settings Settings::Defaults() {
    return Settings{};
}

// Throws at the first malformed or wrongly typed part. The result is built in a local, so a failed
// parse changes no settings in use.
Settings Settings::Parse(const std::string& text, const std::string& origin) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw SettingsError(origin + ": malformed JSON at byte " + std::to_string(e.byte));
    }
    if (!doc.is_object()) throw SettingsError(origin + ": the settings must be a JSON object");

    // Begins with the defaults, which remain for each setting the text leaves out.
    Settings s;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Top-level names are tried before groups, so a name used for both would be read as the
        // setting.
        if (const Field* f = Find("", it.key())) {
            Assign(s, *f, it.value(), origin);
        } else if (IsGroup(it.key())) {
            if (!it.value().is_object())
                throw SettingsError(origin + ": setting group '" + it.key() + "' must be an object (found " +
                                    TypeName(it.value()) + ")");
            for (auto m = it.value().begin(); m != it.value().end(); ++m) {
                if (const Field* f = Find(it.key(), m.key()))
                    Assign(s, *f, m.value(), origin);
                else
                    log::Warn("{}: unknown setting '{}.{}' ignored", origin, it.key(), m.key());
            }
        } else {
            log::Warn("{}: unknown setting '{}' ignored", origin, it.key());
        }
    }
    // Must wait until the whole document is read: a file may set only one of the two limits, and
    // the pair can be compared only when both are final.
    CheckBackOff(s.analytics, "analytics", origin);
    CheckBackOff(s.attribution, "attribution", origin);
    return s;
}

Settings Settings::Load(const std::string& path) {
    // Binary mode keeps line endings unchanged, so the byte position in a parse error matches the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SettingsError(path + ": cannot open the settings file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SettingsError(path + ": cannot read the settings file");
    return Parse(text, path);
}

// An explicit path is final: if it cannot be opened, Load throws instead of falling back.
// Otherwise settings.json in the data folder is used when it exists, and the defaults when it does
// not.
Settings Settings::LoadForRun(const std::string& dataDir, const std::string& explicitPath) {
    if (!explicitPath.empty()) return Load(explicitPath);
    std::filesystem::path inData = std::filesystem::path(dataDir) / "settings.json";
    // Passing an error code keeps exists() from throwing; a folder that cannot be examined then
    // counts as having no settings file.
    std::error_code ec;
    if (!dataDir.empty() && std::filesystem::exists(inData, ec)) return Load(inData.string());
    log::Info("No settings file; using the default settings");
    return Defaults();
}

// Writes every setting in the table, defaults included, in the same grouped shape that Parse
// reads.
nlohmann::ordered_json Settings::ToJson() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // The table's accessors need a Settings that is not const, so a const method has to work on a
    // copy.
    Settings copy = *this;
    for (const Field& f : Fields()) {
        // Indexing creates the group object at its first setting and finds it again for later
        // ones.
        nlohmann::ordered_json& slot = *f.group ? doc[f.group][f.name] : doc[f.name];
        void* p = f.at(copy);
        switch (f.kind) {
            case Kind::Text:
                slot = *static_cast<std::string*>(p);
                break;
            case Kind::Bool:
                slot = *static_cast<bool*>(p);
                break;
            case Kind::Int:
                slot = *static_cast<int*>(p);
                break;
        }
    }
    return doc;
}

std::vector<std::string> Settings::Names() {
    std::vector<std::string> names;
    for (const Field& f : Fields()) names.push_back(DottedName(f));
    return names;
}

// Returns a reference to the one stored object. SetCurrent assigns into that object, so a kept
// reference shows the new values; code that needs the old ones must copy them.
const Settings& Settings::Current() {
    return CurrentStorage();
}

void Settings::SetCurrent(const Settings& settings) {
    CurrentStorage() = settings;
}

}  // namespace engine::services
