#pragma once
// SavedRecord: how every data manager reads and writes its record: one compact JSON text under its
// own preference key. Loading tells the manager what it found, so that it can create the record
// with its defaults (and store it at once) whenever the text is missing, null or unreadable.
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/RecordCodec.h"

namespace game {

class SavedRecord {
  public:
    enum class Outcome {
        Read,        // the stored text filled the record
        Empty,       // nothing stored yet
        Null,        // the text null
        Unreadable,  // not JSON, or JSON of the wrong shape
    };

    // Fills `record` from the text under `key`. On any outcome but Read the record is left exactly
    // as it was (the caller passes its defaults). An unreadable text is first copied to
    // `unreadable/<key>-<local time>.txt` beside the preference store, with a warning naming the
    // copy, since the caller is about to save its defaults over it; with `logFailure` the
    // failure's description also goes to the debug log.
    template <class R>
    static Outcome Load(std::string_view key, R& record, bool logFailure) {
        const std::string text = engine::Preferences::GetString(key);
        if (text.empty()) return Outcome::Empty;
        const engine::RecordReadResult result = engine::RecordCodec::Read(text, record);
        switch (result.status) {
            case engine::RecordReadResult::Status::Ok:
                return Outcome::Read;
            case engine::RecordReadResult::Status::Null:
                return Outcome::Null;
            case engine::RecordReadResult::Status::Failed:
                break;
        }
        KeepUnreadable(key, text, result.error);
        if (logFailure && engine::log::DebugEnabled()) engine::log::DebugText(result.error);
        return Outcome::Unreadable;
    }

    // Load-or-create: fills `record` (holding its defaults) from the text under `key`; when the
    // text is missing, null or unreadable, the defaults are stored at once. Returns whether the
    // stored text was read.
    template <class R>
    static bool LoadOrCreate(std::string_view key, R& record) {
        if (Load(key, record, false) == Outcome::Read) return true;
        Save(key, record);
        return false;
    }

    // Replaces the text under `key`; the store is not flushed.
    template <class R>
    static void Save(std::string_view key, const R& record) {
        engine::Preferences::SetString(key, engine::RecordCodec::Write(record));
    }

    // Writes `text` to a new file in the store's `unreadable/` folder and logs a warning naming it
    // (an error when it cannot be written). Returns the file's path, empty on failure.
    static std::string KeepUnreadable(std::string_view key, const std::string& text, const std::string& why);
};

}  // namespace game
