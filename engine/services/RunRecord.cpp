/*
 * Writes each record to a journal and keeps a copy in memory for the current run.
 */
#include "engine/services/RunRecord.h"

#include "engine/services/Settings.h"
#include "engine/time/Time.h"

namespace engine::services {

void RunRecord::Open(const std::string& dataDir, const std::string& name) {
    const Settings& s = Settings::Current();
    JournalSettings j;
    j.journal = name;
    journal_.Open(dataDir, j, HttpOptions{s.http.timeoutMs, static_cast<size_t>(s.http.maxBodyBytes)});
}

void RunRecord::Close() {
    journal_.Close();
    records_ = nlohmann::ordered_json::array();
}

void RunRecord::Append(nlohmann::ordered_json body) {
    nlohmann::ordered_json record;
    // Set first because ordered_json keeps insertion order; a "frame" member in `body` would
    // replace the value but not the position.
    record["frame"] = Time::frameCount();
    for (auto it = body.begin(); it != body.end(); ++it) record[it.key()] = it.value();
    nlohmann::ordered_json kept;
    // Only the kept copy gets its time here; the journal is handed the record without one.
    kept["time"] = NanosToSecondsD(Time::unscaledTimeNs());
    for (auto it = record.begin(); it != record.end(); ++it) kept[it.key()] = it.value();
    records_.push_back(std::move(kept));
    // Stays last, since it moves from the record that the loop above copies.
    journal_.Append(std::move(record));
}

}  // namespace engine::services
