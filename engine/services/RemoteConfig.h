#pragma once
// RemoteConfig: the game's remote configuration service. A fetch reads a JSON object of
// key -> value from the configured source (HTTP(S) on a worker thread, a local file, or none,
// which fails like being offline); activation makes the fetched document the readable one.
// Every result lands on the main thread at the service-results phase of the first frame at or
// after issue time + `remoteConfig.latencyMs`.
//
// Reads use the active document. A key it lacks reads as "" / 0 / false; a value with no form of
// the requested kind (see ConfigValue) reads the same and writes a debug line, and never affects
// the other keys or the fetch.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/ConfigValue.h"
#include "engine/services/ServiceTask.h"

namespace engine::services {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled, UnavailableOther };

class RemoteConfig {
  public:
    // Available unless the settings say the service's dependencies are missing.
    static ResultHandle<DependencyStatus> CheckDependencies();
    // Fetches a new document. With an expiry above zero, a document fetched successfully within
    // that many seconds (real clock) is reused without asking the source again.
    // Completed on success; faulted when the source is missing, unreachable, slow, too large,
    // answers outside 2xx or gives a malformed document.
    static TaskHandle Fetch(double cacheExpirySeconds);
    // Makes the last fetched document readable at once; the task's result says whether a
    // document not yet active was activated.
    static ResultHandle<bool> Activate();

    static ConfigValue GetValue(const std::string& key);
    static std::string GetString(const std::string& key);
    static double GetDouble(const std::string& key);
    static int64_t GetLong(const std::string& key);
    static bool GetBool(const std::string& key);
    // The active document's keys, sorted.
    static std::vector<std::string> Keys();

    // Pending while a fetch is outstanding; otherwise the outcome of the last fetch.
    static LastFetchStatus lastFetchStatus();

    // Waits for outstanding work and forgets every document and status (runtime reset).
    static void Reset();
};

}  // namespace engine::services
