#pragma once
// The key-value preference store: text, integer and float values by key in one SQLite file.
//
// Every set is its own committed transaction, so a value is durable as soon as the call
// returns, even if the program is killed right after. The database runs in WAL mode with
// synchronous=NORMAL: a committed transaction is in the operating system's hands before the
// call returns, which survives a crash of the process (not necessarily a power cut, which the
// game does not need). A torn write can never corrupt the store: SQLite's WAL replays only
// whole, checksummed transactions. `Save` is the explicit flush: it checkpoints the WAL into
// the main file.
//
// A file that cannot be opened or read (not a database, locked, unreadable, another schema)
// throws StorageError naming the file; the file is never recreated or overwritten.
//
// Thread use: one thread only, the thread that opened the store (the main thread). Any use
// from another thread throws std::logic_error.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class PreferenceType { String, Int, Float };

// "string", "int" or "float": the type's name as stored and as dumped.
const char* PreferenceTypeName(PreferenceType type);

struct PreferenceEntry {
    std::string key;
    PreferenceType type = PreferenceType::String;
    // std::monostate when the row holds nothing a read of its type returns (an int beyond the
    // int range, a value of another kind written by a foreign tool): such a read gives its
    // fallback.
    std::variant<std::monostate, std::string, int, float> value;
};

class PreferenceStore {
  public:
    // Opens the store at `path`, creating the file (not its folder) when it does not exist.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    const std::string& Path() const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);

    // A key that is absent, or stored with another type, reads as `fallback`.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Checkpoints the WAL into the database file. Values are durable without it.
    void Save();

    // Every key with its type and value as the getters read it, in byte order of the keys.
    std::vector<PreferenceEntry> Entries() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
