/*
 * Keeps service events in a line-based file and uploads them in order, remembering how far the
 * server has accepted them. Open rebuilds the queue and the next sequence number from the file,
 * then writes the events that arrived early. Append adds to the file and the queue together,
 * Update posts a batch from the front on the worker, and Delivered either drops that batch and
 * saves the offset or schedules a retry. File size, queue and offsets all count bytes of the same
 * file, so they must change together.
 */
#include "engine/services/Journal.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/io/InputFile.h"
#include "engine/log/Log.h"
#include "engine/services/Network.h"
#include "engine/time/MainThread.h"
#include "engine/time/Time.h"

namespace engine::services {

namespace fs = std::filesystem;

namespace {
// The offset file holds one small object; anything larger is damaged.
constexpr std::uint64_t kMaxSidecarBytes = 4096;

// The indent of -1 keeps a record on one line, which the format relies on because a newline ends a
// record.
std::string Dump(const nlohmann::ordered_json& j) {
    // Text that is not UTF-8 is replaced rather than failing the event.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

void Journal::Open(const std::string& dataDir, const JournalSettings& settings, const HttpOptions& http) {
    if (open_) Close();
    settings_ = settings;
    http_ = http;
    fs::path p(settings.journal);
    if (p.is_relative()) p = fs::path(dataDir) / p;
    path_ = p.string();
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);

    // Something other than a file in place of the journal or its offset is an error at start:
    // events written to it would be lost.
    std::string what = "the " + label_ + " journal";
    std::transform(what.begin(), what.end(), what.begin(), [](unsigned char c) { return std::tolower(c); });
    io::RequireRegularOrMissing(path_, what);
    io::RequireRegularOrMissing(path_ + ".sent", "the sent-offset file of " + what);
    std::string content;
    if (io::KindOf(path_) == io::FileKind::Regular)
        content = io::ReadFile(path_, std::numeric_limits<std::uint64_t>::max(), "a journal");
    // A last line without a newline was cut short. Closing it stops the next event from being
    // glued to it, and mirroring the newline in content keeps the offsets equal to the file and
    // guarantees that each find below succeeds.
    bool torn = !content.empty() && content.back() != '\n';
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) log::Error("{} journal {} cannot be opened for writing", label_, path_);
    if (torn) {
        out_ << '\n';
        out_.flush();
        content += '\n';
    }
    // Must follow the newline repair, as the offset is checked against the repaired content.
    sentOffset_ = ReadSidecar(content);

    size_t bad = 0;
    for (size_t start = 0; start < content.size();) {
        size_t nl = content.find('\n', start);
        std::string line = content.substr(start, nl - start);
        uint64_t end = nl + 1;
        auto j = nlohmann::json::parse(line, nullptr, false);
        // Lines before the sent offset still raise nextSeq_, so numbers are not reused after a
        // restart: with 0, 1 and 5 in the file the next is 6. Only lines from the offset on are
        // queued.
        if (!j.is_discarded() && j.is_object() && j.contains("seq") && j["seq"].is_number_unsigned()) {
            nextSeq_ = std::max(nextSeq_, j["seq"].get<uint64_t>() + 1);
            if (start >= sentOffset_) unsent_.push_back({std::move(line), end});
        } else if (!line.empty()) {
            ++bad;
        }
        start = end;
    }
    if (bad) log::Warn("{} journal {}: skipped {} unreadable line(s)", label_, path_, bad);
    size_ = content.size();
    open_ = true;

    // Early events are numbered after those already in the file but keep the time at which they
    // were appended.
    auto early = std::move(early_);
    early_.clear();
    for (auto& [time, body] : early) {
        nlohmann::ordered_json record;
        record["seq"] = nextSeq_++;
        record["time"] = NanosToSecondsD(time);
        for (auto it = body.begin(); it != body.end(); ++it) record[it.key()] = it.value();
        Write(std::move(record));
    }
}

// The wait comes first so that no request is still running while the state is reset. Raising
// generation_, which is never reset, makes a completion still queued for the main thread
// recognisable as stale.
void Journal::Close() {
    worker_.WaitIdle();
    out_.close();
    // Clears error flags left by failed writes before the stream is reused.
    out_.clear();
    open_ = false;
    path_.clear();
    nextSeq_ = size_ = sentOffset_ = 0;
    unsent_.clear();
    early_.clear();
    inFlight_ = false;
    failures_ = 0;
    failedAtNs_ = backoffNs_ = 0;
    batchesSent_ = 0;
    ++generation_;
}

void Journal::Append(nlohmann::ordered_json body) {
    if (!open_) {
        early_.emplace_back(Time::unscaledTimeNs(), std::move(body));
        return;
    }
    nlohmann::ordered_json record;
    record["seq"] = nextSeq_++;
    record["time"] = NanosToSecondsD(Time::unscaledTimeNs());
    // Members are copied after "seq" and "time"; a body member with either name would replace that
    // value.
    for (auto it = body.begin(); it != body.end(); ++it) record[it.key()] = it.value();
    Write(std::move(record));
}

void Journal::Write(nlohmann::ordered_json record) {
    std::string line = Dump(record);
    out_ << line << '\n';
    out_.flush();
    if (!out_) log::Error("{} journal {}: an event could not be written", label_, path_);
    // The extra 1 is the newline. With size_ at 100, a 40-byte line ends at 141, which becomes the
    // sent offset once it is delivered.
    size_ += line.size() + 1;
    unsent_.push_back({std::move(line), size_});
}

void Journal::Update() {
    if (!open_ || inFlight_ || settings_.uploadUrl.empty() || unsent_.empty() || !Network::IsReachable())
        return;
    if (failures_ > 0 && !IsDue(Time::unscaledTimeNs(), failedAtNs_, backoffNs_)) return;

    // A batch size of zero or less is treated as 1, so uploads still advance.
    size_t count = std::min(unsent_.size(), static_cast<size_t>(std::max(1, settings_.batchSize)));
    std::string body = "[";
    // The lines are already JSON objects, so joining them with commas inside brackets forms a
    // valid array without parsing them again.
    for (size_t i = 0; i < count; ++i) {
        if (i) body += ',';
        body += unsent_[i].line;
    }
    body += ']';
    uint64_t end = unsent_[count - 1].end;

    inFlight_ = true;
    HttpClient::GlobalInit();
    auto response = std::make_shared<HttpResponse>();
    // The worker gets copies and a shared response, never the journal itself, so appending on the
    // main thread needs no lock.
    auto ready = worker_.Run([response, url = settings_.uploadUrl, body = std::move(body), http = http_] {
        *response = HttpClient::Post(url, body, "application/json", http);
    });
    uint64_t gen = generation_;
    Nanos due = Time::realtimeNs() + static_cast<Nanos>(settings_.latencyMs) * 1'000'000;
    // The count stays valid while the request runs: Append only adds at the back, and inFlight_
    // prevents a second batch from removing entries.
    MainThread::Expect(ready, due, [this, response, count, end, gen] {
        if (gen == generation_) Delivered(*response, count, end);
    });
}

void Journal::Delivered(const HttpResponse& r, size_t count, uint64_t end) {
    inFlight_ = false;
    if (r.ok()) {
        unsent_.erase(unsent_.begin(), unsent_.begin() + static_cast<std::ptrdiff_t>(count));
        sentOffset_ = end;
        WriteSidecar();
        failures_ = 0;
        ++batchesSent_;
        log::Debug("{} upload: {} event(s) accepted", label_, count);
        return;
    }
    ++failures_;
    failedAtNs_ = Time::unscaledTimeNs();
    Nanos base = static_cast<Nanos>(settings_.retryBaseMs) * 1'000'000;
    Nanos max = static_cast<Nanos>(settings_.retryMaxMs) * 1'000'000;
    // With a base of 1 s and a maximum of 60 s, waits run 1, 2, 4, 8, 16, 32, then 60: the seventh
    // failure doubles to 64 and is cut. Stopping at the maximum, along with the cap of 40
    // doublings, bounds the growth.
    int doublings = std::min(failures_ - 1, 40);
    backoffNs_ = base;
    for (int i = 0; i < doublings && backoffNs_ < max; ++i) backoffNs_ *= 2;
    backoffNs_ = std::min(backoffNs_, max);
    log::Info("{} upload failed ({}); retrying in {} s", label_, r.Describe(), NanosToSecondsD(backoffNs_));
}

// Falls back to 0, the start of the journal, whenever the offset cannot be used. A missing file is
// normal before the first delivery and gives no warning.
uint64_t Journal::ReadSidecar(const std::string& content) const {
    const std::string sent = path_ + ".sent";
    if (io::KindOf(sent) == io::FileKind::Missing) return 0;
    std::string text;
    try {
        text = io::ReadFile(sent, kMaxSidecarBytes, "a sent-offset file");
    } catch (const io::FileError& e) {
        log::Warn("{} journal {}: the sent-offset file {} {}; offering every event again", label_, path_,
                  sent, e.reason());
        return 0;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("offset") || !j["offset"].is_number_unsigned()) {
        log::Warn("{} journal {}: the sent-offset file {} is unreadable; offering every event again", label_,
                  path_, sent);
        return 0;
    }
    uint64_t offset = j["offset"].get<uint64_t>();
    // A valid offset is 0 or lies just past a newline. For two 2-byte lines, 3 and 6 pass, while 4
    // would start inside the second line.
    if (offset > content.size() || (offset > 0 && content[offset - 1] != '\n')) {
        log::Warn("{} journal {}: the sent offset does not match the journal; offering every event again",
                  label_, path_);
        return 0;
    }
    return offset;
}

void Journal::WriteSidecar() const {
    // Written aside and renamed over, so a crash leaves the old offset or the new one.
    std::string target = path_ + ".sent";
    std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"offset", sentOffset_}}.dump() << '\n';
        out.flush();
        if (!out) {
            log::Error("{} journal {}: the sent offset could not be saved", label_, path_);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) log::Error("{} journal {}: the sent offset could not be saved", label_, path_);
}

Journal::Status Journal::status() const {
    Status s;
    s.nextSeq = nextSeq_;
    // Counts events held before opening too, so nothing waiting is hidden.
    s.unsent = unsent_.size() + early_.size();
    s.failures = failures_;
    s.inFlight = inFlight_;
    s.nextAttemptNs = failures_ > 0 ? failedAtNs_ + backoffNs_ : 0;
    s.batchesSent = batchesSent_;
    s.sentOffset = sentOffset_;
    return s;
}

}  // namespace engine::services
