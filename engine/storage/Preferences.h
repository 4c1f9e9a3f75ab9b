#pragma once
// The game's preference store as one process-wide facade over a PreferenceStore: the app
// opens it in the data folder at start-up and closes it at exit; everything else calls the
// static setters and getters. Using it while it is not open throws StorageError.
// Main thread only, like the store itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PreferenceStore.h"

namespace engine {

class Preferences {
  public:
    // Opens (or creates) the store file; throws StorageError and stays closed on failure.
    // Opening while open closes the previous store first.
    static void Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    static PreferenceStore& Store();

    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view fallback = {}) {
        return Store().GetString(key, fallback);
    }
    static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Store().GetFloat(key, fallback);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
    static std::vector<PreferenceEntry> Entries() { return Store().Entries(); }
};

}  // namespace engine
