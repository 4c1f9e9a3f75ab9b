/*
 * Maps typed get and set calls onto one SQLite table with a row per key, holding the type's name
 * beside the value. Opening inspects the file before changing it, then creates or checks the table
 * and prepares the statements that later calls reuse. A keyed call checks the thread, wraps its
 * statement in a Use, binds, steps, and lets the Use reset it on the way out. SQLite failures
 * become StorageError through Impl::Fail, while a missing key or a type mismatch is an ordinary
 * result that ends in the caller's fallback.
 */
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/io/InputFile.h"
#include "engine/log/Log.h"
#include "engine/storage/StorageError.h"

namespace engine {

namespace {

// Bumped when the table layout changes; a file with a version we do not know is refused.
constexpr int kSchemaVersion = 1;
// Another process holding the file gets this long to let go before opening fails.
constexpr int kBusyTimeoutMs = 1000;

// `known` is what separates a real "string" row from an unrecognised name, since both return
// String; callers must test it before using the type.
PreferenceType TypeFromName(std::string_view name, bool& known) {
    known = true;
    if (name == "string") return PreferenceType::String;
    if (name == "int") return PreferenceType::Int;
    if (name == "float") return PreferenceType::Float;
    known = false;
    return PreferenceType::String;
}

// One prepared statement; parameters are always bound, never spliced into the text.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql, const std::string& path,
              const char* what = "cannot prepare a statement") {
        // If this fails the constructor throws and the destructor does not run; nothing leaks,
        // because SQLite leaves stmt_ null on a prepare error.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
            throw StorageError("preference store '" + path + "': " + what + ": " + sqlite3_errmsg(db));
        }
    }
    // Finalizing null does nothing, so default-constructed and moved-from statements need no
    // special case.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement& operator=(Statement&& other) noexcept {
        // The old statement moves into the temporary on the right-hand side and is finalized when
        // that dies. Assigning {} therefore releases a statement at once, which Open and ~Impl
        // depend on.
        std::swap(stmt_, other.stmt_);
        return *this;
    }

    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and its bindings when a use of it ends, however it ends.
class Use {
  public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    // A SELECT that has returned a row stays active until it is reset, and would hold its read
    // transaction open and get in the way of a checkpoint. Resetting alone keeps the bound values,
    // so they are cleared separately.
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

using PreferenceValue = std::variant<std::monostate, std::string, int, float>;

// A row's value as the getters read it: a text row must hold text, an int row an integer in the
// int range, a float row a number (NULL being the NaN SQLite cannot keep). Anything else is no
// value, and the getters give their fallback for it.
std::optional<PreferenceValue> Decode(sqlite3_stmt* s, int column, PreferenceType type) {
    const int storage = sqlite3_column_type(s, column);
    switch (type) {
        case PreferenceType::String: {
            if (storage != SQLITE_TEXT) return std::nullopt;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            // The byte count is asked for after the text, so it describes the UTF-8 form just
            // fetched. Building the string from a length keeps any embedded NUL characters.
            return PreferenceValue(std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column))));
        }
        case PreferenceType::Int: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(s, column);
            // SQLite integers have 64 bits: a stored 3000000000 is above 2147483647 and gives no
            // value instead of wrapping to a negative number.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return PreferenceValue(static_cast<int>(v));
        }
        case PreferenceType::Float:
            if (storage == SQLITE_NULL) return PreferenceValue(std::numeric_limits<float>::quiet_NaN());
            // Whole numbers are accepted too, so a float row into which another tool wrote the
            // integer 3 reads as 3.0.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
            return PreferenceValue(static_cast<float>(sqlite3_column_double(s, column)));
    }
    return std::nullopt;
}

}  // namespace

const char* PreferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::String:
            return "string";
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
    }
    return "string";
}

// Holds the connection and its prepared statements. The thread that constructs it becomes the
// owner that CheckThread compares against.
struct PreferenceStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::thread::id owner = std::this_thread::get_id();
    Statement set, get, has, del, delAll, all;

    // The statements are members, so they would outlive this body; they are released first because
    // sqlite3_close_v2 keeps a connection alive while statements on it remain. This also runs when
    // Open throws, which closes a half-opened handle.
    ~Impl() {
        set = {};
        get = {};
        has = {};
        del = {};
        delAll = {};
        all = {};
        if (db) sqlite3_close_v2(db);
    }

    // The message comes from the connection's latest error, so call this before any other SQLite
    // call on the same connection. db is null only when SQLite could not even allocate the handle.
    [[noreturn]] void Fail(const std::string& what) const {
        throw StorageError("preference store '" + path + "': " + what + ": " +
                           (db ? sqlite3_errmsg(db) : "out of memory"));
    }

    void CheckThread() const {
        if (std::this_thread::get_id() != owner) {
            throw std::logic_error("preference store '" + path + "' used off the thread that opened it");
        }
    }

    void Exec(const char* sql, const char* what) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(what);
    }

    // Runs a one-row pragma or query and returns its first column as text.
    std::string QueryText(const char* sql, const char* what) {
        // The statement lives just for this call. The returned string is built before it is
        // finalized, so the column text is still valid when copied.
        Statement s(db, sql, path);
        int rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s.get(), 0);
            return text ? reinterpret_cast<const char*>(text) : "";
        }
        if (rc != SQLITE_DONE) Fail(what);
        return {};
    }

    // The order matters: look at the path, open, read the schema, and only then make changes (WAL
    // mode, table creation). The shared statements come last because preparing them needs the
    // table to exist.
    void Open() {
        switch (io::KindOf(path)) {
            case io::FileKind::Directory:
                throw StorageError("preference store '" + path + "': is a directory, not a file");
            case io::FileKind::Other:
                throw StorageError("preference store '" + path +
                                   "': is not a regular file (a device, pipe or socket)");
            case io::FileKind::Missing:
            case io::FileKind::Regular:
                break;
        }
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) Fail("cannot open");
        // Set before the first read, so that a lock met during the schema check is already waited
        // for.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // SQLite quietly opens a file it may not write read-only; the first save would fail
        // much later, so such a store is refused now.
        if (sqlite3_db_readonly(db, "main") == 1)
            throw StorageError("preference store '" + path +
                               "': the file is read-only, so nothing could be saved");

        // Reading the schema is the first real access: a file that is not a database, or is
        // locked or unreadable, fails here, before anything could be written to it.
        const char* unreadable = "cannot read the file as a preference store";
        Statement objects(db, "SELECT count(*) FROM sqlite_master", path, unreadable);
        if (sqlite3_step(objects.get()) != SQLITE_ROW) Fail(unreadable);
        const bool empty = sqlite3_column_int(objects.get(), 0) == 0;
        // The finished count must be released here: SQLite refuses to switch to WAL while another
        // statement is still reading.
        objects = {};
        const int version = std::stoi(QueryText("PRAGMA user_version", "cannot read the schema version"));
        // Only a database with no objects and version 0 counts as new. One that has tables but
        // version 0 goes to CheckSchema and is refused as unknown version 0, before the WAL switch
        // could alter it.
        if (!empty || version != 0) CheckSchema(version);

        if (QueryText("PRAGMA journal_mode=WAL", "cannot switch to WAL mode") != "wal" &&
            path != ":memory:") {
            throw StorageError("preference store '" + path + "': cannot switch to WAL mode");
        }
        // NORMAL is durable against a crash of the process in WAL mode (see the header).
        Exec("PRAGMA synchronous=NORMAL", "cannot set the synchronous mode");

        if (empty && version == 0) {
            // Table and version are committed together, so an interrupted creation leaves neither;
            // if a step fails, closing the connection rolls it back. The version written here must
            // stay equal to kSchemaVersion. The value column has no declared type, so SQLite keeps
            // each value in the kind it was bound as.
            Exec(
                "BEGIN IMMEDIATE;"
                "CREATE TABLE IF NOT EXISTS preferences("
                "  key TEXT PRIMARY KEY NOT NULL,"
                "  type TEXT NOT NULL CHECK (type IN ('string', 'int', 'float')),"
                "  value) WITHOUT ROWID;"
                "PRAGMA user_version=1;"
                "COMMIT;",
                "cannot create the preference table");
        } else if (QueryText("PRAGMA quick_check", "cannot check the file") != "ok") {
            throw StorageError("preference store '" + path +
                               "': the file is damaged (integrity check failed)");
        }

        // Writing an existing key replaces type and value together: SetInt followed by SetString
        // on one key leaves a single string row.
        set = Statement(db,
                        "INSERT INTO preferences(key, type, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                        path);
        get = Statement(db, "SELECT type, value FROM preferences WHERE key = ?1", path);
        has = Statement(db, "SELECT 1 FROM preferences WHERE key = ?1", path);
        del = Statement(db, "DELETE FROM preferences WHERE key = ?1", path);
        delAll = Statement(db, "DELETE FROM preferences", path);
        all = Statement(db, "SELECT key, type, value FROM preferences ORDER BY key", path);
    }

    // Checks the version and the exact column names in order. A missing table yields no rows, so
    // the column list stays empty and is refused by the same comparison.
    void CheckSchema(int version) {
        if (version != kSchemaVersion) {
            throw StorageError("preference store '" + path + "': unknown schema version " +
                               std::to_string(version) + " (expected " + std::to_string(kSchemaVersion) +
                               ")");
        }
        Statement info(db, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid", path);
        std::string columns;
        int rc;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            if (!columns.empty()) columns += ",";
            columns += reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0));
        }
        if (rc != SQLITE_DONE) Fail("cannot read the schema");
        if (columns != "key,type,value") {
            throw StorageError("preference store '" + path + "': not a preference table (columns '" +
                               columns + "')");
        }
    }

    void BindKey(sqlite3_stmt* s, std::string_view key) const {
        // The length is passed because a string_view need not end in NUL, and SQLITE_TRANSIENT
        // makes SQLite take its own copy, so the caller's text need not outlive the bind.
        if (sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK) {
            Fail("cannot bind a key");
        }
    }

    // With no explicit transaction open, SQLITE_DONE means the change has been committed. Deleting
    // an absent key also ends this way.
    void StepWrite(sqlite3_stmt* s, std::string_view key, const char* what) const {
        if (sqlite3_step(s) != SQLITE_DONE) Fail(std::string(what) + " '" + std::string(key) + "'");
    }

    // Shared by the typed setters: key and type name go to parameters 1 and 2, and `bindValue`
    // must fill parameter 3 and return SQLite's result code.
    void Set(std::string_view key, PreferenceType type, const auto& bindValue) {
        CheckThread();
        Use u(set);
        BindKey(*u, key);
        // SQLITE_STATIC skips the copy, which is allowed because PreferenceTypeName returns string
        // literals.
        sqlite3_bind_text(*u, 2, PreferenceTypeName(type), -1, SQLITE_STATIC);
        if (bindValue(*u) != SQLITE_OK) Fail("cannot bind the value of '" + std::string(key) + "'");
        StepWrite(*u, key, "cannot write");
    }

    // The value of `key` when it is stored as `type` and reads as one.
    std::optional<PreferenceValue> Get(std::string_view key, PreferenceType type) const {
        CheckThread();
        Use u(get);
        BindKey(*u, key);
        int rc = sqlite3_step(*u);
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW) Fail("cannot read '" + std::string(key) + "'");
        bool known = false;
        auto stored = TypeFromName(reinterpret_cast<const char*>(sqlite3_column_text(*u, 0)), known);
        // Types are not converted: an int row asked for as a float gives no value, even though the
        // number would fit.
        if (!known || stored != type) return std::nullopt;
        // The value is copied out of the row before `u` resets the statement, which would
        // invalidate SQLite's text pointer.
        return Decode(*u, 1, type);
    }
};
PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

// Defined here because unique_ptr can delete an Impl only where that type is complete.
PreferenceStore::~PreferenceStore() = default;

const std::string& PreferenceStore::Path() const {
    return impl_->path;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, PreferenceType::String, [&](sqlite3_stmt* s) {
        return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    impl_->Set(key, PreferenceType::Int, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite keeps no NaN (it binds as NULL); a NULL float row reads back as NaN.
    impl_->Set(key, PreferenceType::Float, [&](sqlite3_stmt* s) {
        return std::isnan(value) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, value);
    });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto v = impl_->Get(key, PreferenceType::String);
    // Decode returns the alternative that matches the requested type, so std::get cannot meet
    // another one here.
    return v ? std::get<std::string>(std::move(*v)) : std::string(fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto v = impl_->Get(key, PreferenceType::Int);
    return v ? std::get<int>(*v) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto v = impl_->Get(key, PreferenceType::Float);
    return v ? std::get<float>(*v) : fallback;
}

// Looks at the key alone, so it can be true for a row whose type or content makes a getter return
// its fallback.
bool PreferenceStore::HasKey(std::string_view key) const {
    impl_->CheckThread();
    Use u(impl_->has);
    impl_->BindKey(*u, key);
    int rc = sqlite3_step(*u);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->Fail("cannot read '" + std::string(key) + "'");
    return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    impl_->CheckThread();
    Use u(impl_->del);
    impl_->BindKey(*u, key);
    impl_->StepWrite(*u, key, "cannot delete");
}

void PreferenceStore::DeleteAll() {
    impl_->CheckThread();
    Use u(impl_->delAll);
    if (sqlite3_step(*u) != SQLITE_DONE) impl_->Fail("cannot delete all keys");
}

void PreferenceStore::Save() {
    impl_->CheckThread();
    // TRUNCATE copies the WAL into the main file and then cuts the WAL to zero length. It needs
    // other readers to finish, so it may wait up to kBusyTimeoutMs before reporting busy.
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_BUSY) {
        // Another connection is reading; every value is already durable in the WAL.
        log::Warn("preference store '{}': checkpoint deferred, the file is in use", impl_->path);
        return;
    }
    if (rc != SQLITE_OK) impl_->Fail("cannot checkpoint");
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    impl_->CheckThread();
    std::vector<PreferenceEntry> out;
    Use u(impl_->all);
    int rc;
    while ((rc = sqlite3_step(*u)) == SQLITE_ROW) {
        PreferenceEntry e;
        e.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(*u, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(*u, 0)));
        // A row with an unrecognised type name is still listed, as String with an empty
        // (monostate) value.
        bool known = false;
        e.type = TypeFromName(reinterpret_cast<const char*>(sqlite3_column_text(*u, 1)), known);
        // Listed exactly as a read of that type sees it, so the dump and the game agree.
        if (auto v = known ? Decode(*u, 2, e.type) : std::nullopt) e.value = std::move(*v);
        out.push_back(std::move(e));
    }
    // An error partway through throws, so a caller does not receive a partial list.
    if (rc != SQLITE_DONE) impl_->Fail("cannot list the keys");
    return out;
}

}  // namespace engine
