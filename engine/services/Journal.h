#pragma once
// Journal: an append-only JSON-lines file of service events (one object per line, each with a
// sequence number "seq" and the unscaled time "time" in seconds), optionally uploaded in batches.
//
// Upload: when an upload address is set and the network is reachable, the unsent lines are
// posted as one JSON array per batch (oldest first, one request at a time). A batch counts as
// sent only on a 2xx answer; the byte offset of the sent prefix is kept in a sidecar file
// ("<journal>.sent") so a restart neither sends a line twice nor drops one. After a failure the
// next try waits retryBase * 2^(failures - 1), at most retryMax, on the unscaled clock. The
// worker thread only performs the request; every decision is taken here on the main thread.
//
// A line cut short by a crash is closed with a newline and skipped with a warning; a sidecar
// that does not point at a line boundary is distrusted and everything is offered again (the
// server can tell repeats by "seq").
#include <cstdint>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/HttpClient.h"
#include "engine/services/Settings.h"
#include "engine/services/Worker.h"
#include "engine/time/Clock.h"

namespace engine::services {

class Journal {
  public:
    // `label` names the journal in log lines ("Analytics", "Attribution").
    explicit Journal(std::string label) : label_(std::move(label)) {}
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens (or creates) the journal in `dataDir`; events appended before are written now.
    // Throws io::FileError naming the path when the journal or its offset file is there but is
    // a directory or not a regular file.
    void Open(const std::string& dataDir, const JournalSettings& settings, const HttpOptions& http);
    // Waits for an upload in flight (its answer is dropped: those lines stay unsent), closes
    // the file and forgets everything, early events included.
    void Close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    // Main thread: appends one event; `body` holds its members after "seq" and "time".
    void Append(nlohmann::ordered_json body);
    // Main thread, every frame: starts the next upload when one is due.
    void Update();

    struct Status {
        uint64_t nextSeq = 0;
        size_t unsent = 0;
        int failures = 0;  // consecutive failed uploads
        bool inFlight = false;
        Nanos nextAttemptNs = 0;  // unscaled clock of the next try after a failure
        uint64_t batchesSent = 0;
        uint64_t sentOffset = 0;
    };
    Status status() const;

  private:
    struct Entry {
        std::string line;
        uint64_t end;  // byte offset just past the line's newline
    };
    void Write(nlohmann::ordered_json record);
    void Delivered(const HttpResponse& r, size_t count, uint64_t end);
    uint64_t ReadSidecar(const std::string& content) const;
    void WriteSidecar() const;

    std::string label_;
    bool open_ = false;
    std::string path_;
    JournalSettings settings_;
    HttpOptions http_;
    std::ofstream out_;
    uint64_t nextSeq_ = 0;
    uint64_t size_ = 0;
    uint64_t sentOffset_ = 0;
    std::deque<Entry> unsent_;
    std::vector<std::pair<Nanos, nlohmann::ordered_json>> early_;  // (unscaled time, body)

    bool inFlight_ = false;
    int failures_ = 0;
    Nanos failedAtNs_ = 0;
    Nanos backoffNs_ = 0;
    uint64_t batchesSent_ = 0;
    uint64_t generation_ = 0;
    Worker worker_;
};

}  // namespace engine::services
