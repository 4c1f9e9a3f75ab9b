#pragma once
// RunRecord: a journal of a service's calls and events (JSON lines with "seq", "time" and the
// frame), whose records of the current run are also kept in memory for the --dump.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/Journal.h"

namespace engine::services {

class RunRecord {
  public:
    explicit RunRecord(std::string label) : journal_(std::move(label)) {}

    // Opens the journal file `name` in `dataDir` (records made before are written then).
    void Open(const std::string& dataDir, const std::string& name);
    // Closes the journal and forgets this run's records.
    void Close();

    // Appends a record: {"seq", "time", "frame"} and then the members of `body`.
    void Append(nlohmann::ordered_json body);
    // This run's records, each with "time" and "frame" first (no "seq").
    const nlohmann::ordered_json& records() const { return records_; }
    Journal& journal() { return journal_; }

  private:
    Journal journal_;
    nlohmann::ordered_json records_ = nlohmann::ordered_json::array();
};

}  // namespace engine::services
