/*
 * Serves configuration values from an active document while fetches fill a second one, which
 * Activate copies over it. File and HTTP reads run on a worker and hand back an outcome of their
 * own; a main-thread callback then parses it and updates the shared state. Each callback carries
 * the generation it was issued in and does nothing once Reset has moved that on.
 */
#include "engine/services/RemoteConfig.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/io/InputFile.h"
#include "engine/log/Log.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/Worker.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine::services {

namespace {

using Document = std::map<std::string, ConfigValue>;

struct State {
    Worker worker;
    Document fetched, active;
    bool fetchedNew = false;  // a fetched document not yet activated
    LastFetchStatus last = LastFetchStatus::NoFetchYet;
    // Counts fetches whose callback has not run yet; lastFetchStatus reports Pending while it is
    // above zero.
    int outstanding = 0;
    // Real-clock time of the last good fetch; -1 means none yet, which keeps Fetch from using the
    // cache.
    Nanos lastSuccessReal = -1;
    uint64_t generation = 0;  // bumped by Reset: late results of an earlier run are dropped
};

State& S() {
    static State s;
    return s;
}

// What the worker brings back: the body, or why there is none.
struct Outcome {
    bool ok = false;
    std::string body;
    std::string error;
};

// The cast comes before the multiplication to keep the product out of int: 3000 ms is
// 3,000,000,000 ns, more than a 32-bit int holds.
Nanos Due(int latencyMs) {
    return Time::realtimeNs() + static_cast<Nanos>(latencyMs) * 1'000'000;
}

// A future that is already complete. Results that need no worker job go through MainThread::Expect
// with it and so wait only for their due time.
std::shared_future<void> Ready() {
    std::promise<void> p;
    p.set_value();
    return p.get_future().share();
}

// Runs on the worker. A file error becomes text in the outcome, so it reaches the task the same
// way as an HTTP failure.
void ReadFile(const std::string& path, size_t maxBytes, Outcome& out) {
    try {
        out.body = io::ReadFile(path, maxBytes, "a configuration document");
        out.ok = true;
    } catch (const io::FileError& e) {
        out.error = "the local configuration file " + e.reason();
    }
}

// The source of a fetch, decided on the main thread from the settings.
struct Source {
    enum Kind { None, Http, File, Unsupported } kind = None;
    std::string where;
};

// The address wins over the file setting, which counts only when the address is empty.
Source ResolveSource(const Settings& s) {
    auto local = [](const std::string& path) {
        // With the data folder "data", "cfg.json" becomes "data/cfg.json"; without a data folder
        // it stays relative to the working directory.
        std::filesystem::path p(path);
        if (p.is_relative() && !Services::dataDir().empty())
            p = std::filesystem::path(Services::dataDir()) / p;
        return Source{Source::File, p.string()};
    };
    const std::string& url = s.remoteConfig.url;
    if (url.empty()) return s.remoteConfig.file.empty() ? Source{} : local(s.remoteConfig.file);
    if (HttpClient::IsHttpUrl(url)) return Source{Source::Http, url};
    if (url.rfind("file://", 0) == 0) return local(url.substr(7));
    if (url.rfind("file:", 0) == 0) return local(url.substr(5));
    return Source{Source::Unsupported, {}};
}

void Read(const char* kind, const std::string& key) {
    log::Debug("Remote configuration value '{}' has no {} form; reading the default", key, kind);
}

}  // namespace

ResultHandle<DependencyStatus> RemoteConfig::CheckDependencies() {
    auto task = std::make_shared<ResultTask<DependencyStatus>>();
    const Settings& s = Settings::Current();
    // Read at the call, so a settings change during the latency does not alter the answer.
    DependencyStatus status = s.remoteConfig.dependenciesAvailable ? DependencyStatus::Available
                                                                   : DependencyStatus::UnavailableMissing;
    uint64_t gen = S().generation;
    MainThread::Expect(Ready(), Due(s.remoteConfig.latencyMs), [task, status, gen] {
        if (gen != S().generation) return;
        task->Succeed(status);
    });
    return task;
}

// Both paths end in one callback that takes the fetch off the outstanding count and finishes the
// task, so even an immediate failure arrives no sooner than the due time.
TaskHandle RemoteConfig::Fetch(double cacheExpirySeconds) {
    State& st = S();
    auto task = std::make_shared<ServiceTask>();
    const Settings& s = Settings::Current();
    uint64_t gen = st.generation;
    Nanos due = Due(s.remoteConfig.latencyMs);
    ++st.outstanding;

    Nanos expiry = SecondsToNanos(cacheExpirySeconds);
    // With an expiry of 3600 and a success 600 seconds ago the source is not asked. An expiry of
    // zero or less skips the cache.
    if (expiry > 0 && st.lastSuccessReal >= 0 && !IsDue(Time::realtimeNs(), st.lastSuccessReal, expiry)) {
        // The cached path leaves the documents, fetchedNew and lastSuccessReal alone, so it
        // neither offers a new activation nor lengthens the time the document counts as fresh.
        MainThread::Expect(Ready(), due, [task, gen] {
            if (gen != S().generation) return;
            --S().outstanding;
            S().last = LastFetchStatus::Success;
            log::Debug("Remote configuration: the cached document is still fresh");
            task->Finish(TaskStatus::Completed);
        });
        return task;
    }

    // Shared by the worker job and the callback, so it outlives this call. The job fills it before
    // its future is ready, and the callback reads it only afterwards.
    auto outcome = std::make_shared<Outcome>();
    Source source = ResolveSource(s);
    std::shared_future<void> ready;
    switch (source.kind) {
        case Source::None:
            outcome->error = "no remote configuration source is set";
            ready = Ready();
            break;
        case Source::Unsupported:
            outcome->error = "the remote configuration address has an unsupported scheme";
            ready = Ready();
            break;
        case Source::File: {
            // Limits are copied into the job here on the calling thread, so the job itself reads
            // no settings.
            size_t limit = static_cast<size_t>(s.http.maxBodyBytes);
            ready = st.worker.Run([outcome, path = source.where, limit] { ReadFile(path, limit, *outcome); });
            break;
        }
        case Source::Http: {
            HttpClient::GlobalInit();
            HttpOptions options{s.http.timeoutMs, static_cast<size_t>(s.http.maxBodyBytes)};
            ready = st.worker.Run([outcome, url = source.where, options] {
                HttpResponse r = HttpClient::Get(url, options);
                outcome->ok = r.ok();
                if (r.ok())
                    outcome->body = std::move(r.body);
                else
                    outcome->error = r.Describe();
            });
            break;
        }
    }

    MainThread::Expect(ready, due, [task, outcome, gen] {
        State& st = S();
        // Returns before the decrement because Reset has already set the count to zero; going on
        // would make it -1 or take away a newer fetch. The old task is left unfinished.
        if (gen != st.generation) return;
        --st.outstanding;
        std::string error = outcome->error;
        std::optional<Document> doc;
        // A failed read and a malformed document both leave `doc` empty and share the failure
        // path, which keeps the earlier documents and the time of the last success.
        if (outcome->ok) doc = ParseConfigDocument(outcome->body, error);
        if (!doc) {
            st.last = LastFetchStatus::Failure;
            log::Info("Remote configuration fetch failed: {}", error);
            task->Finish(TaskStatus::Faulted, error);
            return;
        }
        st.fetched = std::move(*doc);
        st.fetchedNew = true;
        st.last = LastFetchStatus::Success;
        // Freshness is counted from when the result lands, not from when the fetch was issued.
        st.lastSuccessReal = Time::realtimeNs();
        log::Info("Remote configuration fetched: {} values", st.fetched.size());
        task->Finish(TaskStatus::Completed);
    });
    return task;
}

// Reads see the new document as soon as this returns; only the task's result waits for the
// latency. A second call with no fetch in between gives false.
ResultHandle<bool> RemoteConfig::Activate() {
    State& st = S();
    bool activated = st.fetchedNew;
    if (activated) {
        st.active = st.fetched;
        st.fetchedNew = false;
    }
    auto task = std::make_shared<ResultTask<bool>>();
    uint64_t gen = st.generation;
    MainThread::Expect(Ready(), Due(Settings::Current().remoteConfig.latencyMs), [task, activated, gen] {
        if (gen != S().generation) return;
        task->Succeed(activated);
    });
    return task;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) {
    auto it = S().active.find(key);
    return it == S().active.end() ? ConfigValue() : it->second;
}

std::string RemoteConfig::GetString(const std::string& key) {
    return GetValue(key).AsString().value_or(std::string());
}

double RemoteConfig::GetDouble(const std::string& key) {
    ConfigValue v = GetValue(key);
    // A missing key returns before the log, so the debug line is kept for values that are present
    // but cannot be read as a number. GetLong and GetBool do the same.
    if (v.missing()) return 0.0;
    auto d = v.AsDouble();
    if (!d) Read("number", key);
    return d.value_or(0.0);
}

int64_t RemoteConfig::GetLong(const std::string& key) {
    ConfigValue v = GetValue(key);
    if (v.missing()) return 0;
    auto n = v.AsLong();
    if (!n) Read("integer", key);
    return n.value_or(0);
}

bool RemoteConfig::GetBool(const std::string& key) {
    ConfigValue v = GetValue(key);
    if (v.missing()) return false;
    auto b = v.AsBool();
    if (!b) Read("boolean", key);
    return b.value_or(false);
}

std::vector<std::string> RemoteConfig::Keys() {
    std::vector<std::string> keys;
    // The document is a std::map, so its keys come out already sorted.
    for (const auto& [k, v] : S().active) keys.push_back(k);
    return keys;
}

LastFetchStatus RemoteConfig::lastFetchStatus() {
    // With two overlapping fetches this stays Pending until both have landed, even if the first
    // one failed.
    return S().outstanding > 0 ? LastFetchStatus::Pending : S().last;
}

void RemoteConfig::Reset() {
    State& st = S();
    // Comes first so that no job is still running while the state is cleared.
    st.worker.WaitIdle();
    st.fetched.clear();
    st.active.clear();
    st.fetchedNew = false;
    st.last = LastFetchStatus::NoFetchYet;
    st.outstanding = 0;
    st.lastSuccessReal = -1;
    // Callbacks already queued still run later; the new number makes them return without touching
    // the cleared state.
    ++st.generation;
}

}  // namespace engine::services
