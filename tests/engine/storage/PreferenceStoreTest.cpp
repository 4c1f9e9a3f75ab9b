/*
 * Exercises a SQLite-backed preference store on real files, mostly through its public calls. Each
 * test makes its own temporary directory, so files are not shared, though the static facade's open
 * or closed state is. Files in states the store would not produce itself are prepared through a
 * separate raw connection or plain byte writes, then opened through the store. Refusals are
 * checked by message, and in several tests by the file being left unchanged.
 */
#include "engine/storage/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>
#include <variant>

#include "TempDir.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "tests/support/ReadOnlyFile.h"

using engine::PreferenceStore;
using engine::PreferenceType;
using engine::StorageError;
using storage_test::TempDir;

namespace {

// Exposes the bit pattern, because == treats -0.0f and 0.0f as equal and would miss a lost sign.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Runs `sql` on the file through a connection of its own.
void RawExec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failing ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The message must hold both the path and the reason, so a refusal for some other cause does not
// pass. An exception that is not a StorageError escapes the catch and fails the test.
void ExpectOpenFails(const std::string& path, const std::string& reason) {
    try {
        PreferenceStore store(path);
        FAIL() << "opened " << path;
    } catch (const StorageError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
}

}  // namespace

TEST(PreferenceStore, ValuesReadBackByTypeAndSurviveReopenWithoutSave) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // The inner scope destroys the store without a Save, so the second store sees only what
        // reached the disk through the setters and the destructor.
        PreferenceStore store(path);
        store.SetString("data_game", R"({"Coin":5})");
        store.SetString("empty", "");
        store.SetInt("isEnabledSound", 1);
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetFloat("count_REV_Ads_total", 0.1f);
        store.SetFloat("tiny", 1e-7f);
        store.SetFloat("negzero", -0.0f);
        store.SetFloat("inf", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The lengths are passed because a plain literal would end at the nul: "nul", the nul and
        // "key" make 7 bytes, and "a\0b" makes 3.
        store.SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
    }
    PreferenceStore store(path);
    EXPECT_EQ(store.GetString("data_game"), R"({"Coin":5})");
    EXPECT_TRUE(store.HasKey("empty"));
    // An empty string is a stored value, so the fallback must not replace it.
    EXPECT_EQ(store.GetString("empty", "fallback"), "");
    EXPECT_EQ(store.GetInt("isEnabledSound"), 1);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Bits(store.GetFloat("count_REV_Ads_total")), Bits(0.1f));
    EXPECT_EQ(Bits(store.GetFloat("tiny")), Bits(1e-7f));
    EXPECT_EQ(Bits(store.GetFloat("negzero")), Bits(-0.0f));
    EXPECT_EQ(store.GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
}

TEST(PreferenceStore, AbsentOrOtherTypedKeysReadAsTheFallback) {
    TempDir dir;
    PreferenceStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing", "x"), "x");
    EXPECT_EQ(store.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("k", 3);
    // No conversion takes place: the int 3 reads neither as "3" nor as 3.0f.
    EXPECT_EQ(store.GetString("k", "fb"), "fb");
    EXPECT_EQ(store.GetFloat("k", 1.5f), 1.5f);
    // Setting another type replaces the value and its type.
    store.SetString("k", "text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "text");
}

TEST(PreferenceStore, DeleteEntriesAndKeysThatLookLikeSql) {
    TempDir dir;
    PreferenceStore store(dir.File("prefs.db"));
    // Spliced into a statement as plain text, this key would close the literal and drop the table.
    const std::string hostile = "x'); DROP TABLE preferences; --";
    store.SetInt("b", 2);
    store.SetString(hostile, "still a key");
    store.SetFloat("a", 1.5f);
    store.SetString("B", "upper");

    auto entries = store.Entries();
    // ASSERT rather than EXPECT, since the indexing below needs four entries.
    ASSERT_EQ(entries.size(), 4u);
    // Byte order of the keys: "B" < "a" < "b" < "x'...".
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_EQ(entries[0].type, PreferenceType::String);
    EXPECT_EQ(std::get<std::string>(entries[0].value), "upper");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].type, PreferenceType::Float);
    EXPECT_EQ(std::get<float>(entries[1].value), 1.5f);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(std::get<int>(entries[2].value), 2);
    EXPECT_EQ(entries[3].key, hostile);
    EXPECT_STREQ(engine::PreferenceTypeName(entries[2].type), "int");

    store.DeleteKey("b");
    // Deleting an absent key is a quiet no-op; an exception here would fail the test.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey(hostile));
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
}

TEST(PreferenceStore, SaveCheckpointsTheLogIntoTheFile) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    PreferenceStore store(path);
    for (int i = 0; i < 50; ++i) store.SetInt("k" + std::to_string(i), i);
    // The store is still open, so its writes sit in the log; SQLite normally removes that file
    // when the last connection closes.
    EXPECT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    store.Save();
    // Zero length means that the log was truncated as well as copied; an ordinary checkpoint
    // leaves the file at its size.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    // A second connection reading only the main file sees everything.
    PreferenceStore other(path);
    EXPECT_EQ(other.GetInt("k49"), 49);
}

TEST(PreferenceStore, GarbageFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::string garbage;
    // A repeatable pattern starting 0, 138, 25, so it cannot begin with SQLite's text header. The
    // largest product, 4999 * 7919, still fits an int.
    for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919) % 251);
    storage_test::WriteBytes(path, garbage);

    ExpectOpenFails(path, "cannot read the file as a preference store");
    EXPECT_EQ(storage_test::ReadBytes(path), garbage);
    // The refusal must come before any log file is left beside the foreign file.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    // Through the facade too, which stays closed.
    EXPECT_THROW(engine::Preferences::Open(path), StorageError);
    EXPECT_FALSE(engine::Preferences::IsOpen());
    EXPECT_EQ(storage_test::ReadBytes(path), garbage);
}

TEST(PreferenceStore, OtherDatabasesAndUnknownVersionsAreRefused) {
    TempDir dir;
    const std::string foreign = dir.File("foreign.db");
    // The version is set to 1 so that the refusal expected below rests on the table and not on a
    // version number.
    RawExec(foreign, "CREATE TABLE scores(name TEXT, points INTEGER); PRAGMA user_version=1;");
    ExpectOpenFails(foreign, "not a preference table");

    const std::string future = dir.File("future.db");
    { PreferenceStore store(future); }
    // Only the version differs from a file the store made itself, so nothing else can cause the
    // refusal.
    RawExec(future, "PRAGMA user_version=7;");
    ExpectOpenFails(future, "unknown schema version 7");

    const std::string unversioned = dir.File("unversioned.db");
    // The table has the expected name, but SQLite leaves user_version at 0 unless it is set.
    RawExec(unversioned, "CREATE TABLE preferences(key, type, value);");
    ExpectOpenFails(unversioned, "unknown schema version 0");

    ExpectOpenFails(dir.File("no-such-folder/prefs.db"), "cannot open");
}

TEST(PreferenceStore, ReadOnlyDirectoryAndDeviceStoresAreRefusedAtOpen) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        PreferenceStore store(path);
        store.SetInt("kept", 1);
        store.Save();
    }
    const std::string before = storage_test::ReadBytes(path);
    // If the file cannot be made read-only, the test fails visibly instead of skipping the check.
    if (test_support::MakeReadOnly(path)) {
        // Refused at once, rather than at the first save in the middle of a game.
        ExpectOpenFails(path, "the file is read-only");
        test_support::MakeWritable(path);
        EXPECT_EQ(storage_test::ReadBytes(path), before);
    } else {
        ADD_FAILURE() << "cannot make a read-only file here";
    }
    std::filesystem::create_directories(dir.File("folder.db"));
    ExpectOpenFails(dir.File("folder.db"), "is a directory, not a file");
    // The path is a link, so the file type has to be judged by its target. /dev/zero never reaches
    // an end when read.
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.db"));
    ExpectOpenFails(dir.File("zero.db"), "is not a regular file");
}

TEST(PreferenceStore, KeyListingShowsWhatAReadGives) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    { PreferenceStore store(path); }
    // Rows another tool could leave: an int beyond the int range (2^40, which a plain cast
    // shows as 0), values of the wrong kind for their type, and text that is not UTF-8.
    RawExec(path,
            "INSERT INTO preferences VALUES('wide', 'int', 1099511627776);"
            "INSERT INTO preferences VALUES('wide5', 'int', 1099511627781);"
            "INSERT INTO preferences VALUES('textInt', 'int', 'seven');"
            "INSERT INTO preferences VALUES('blobText', 'string', x'00ff');"
            "INSERT INTO preferences VALUES('bytes', 'string', CAST(x'c328' AS TEXT));");
    PreferenceStore store(path);
    for (const auto& e : store.Entries()) {
        SCOPED_TRACE(e.key);
        if (e.type == PreferenceType::Int) {
            // 1099511627781 is 2^40 + 5, which a cast would turn into a believable 5. The fallback
            // of -5 differs from that and from the 0 a cast gives for 2^40.
            EXPECT_EQ(store.GetInt(e.key, -5), -5);
            // The entry keeps its declared type while the empty alternative marks the value as
            // unreadable, in line with GetInt giving the fallback.
            EXPECT_TRUE(std::holds_alternative<std::monostate>(e.value));
        } else if (e.key == "blobText") {
            EXPECT_EQ(store.GetString(e.key, "fb"), "fb");
            EXPECT_TRUE(std::holds_alternative<std::monostate>(e.value));
        } else {
            // The bytes c3 28 are invalid UTF-8 but are stored as text, so they come back
            // unchanged. The blob row above is not text and reads as absent.
            EXPECT_EQ(std::get<std::string>(e.value), "\xc3\x28");
            EXPECT_EQ(store.GetString(e.key), "\xc3\x28");
        }
    }
}

TEST(PreferenceStore, StoreLockedByAnotherConnectionIsRefused) {
    TempDir dir;
    const std::string path = dir.File("prefs.db");
    { PreferenceStore store(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The store's files use a write-ahead log, where BEGIN EXCLUSIVE alone still lets readers in.
    // The exclusive locking mode, set before the first access, keeps them out too.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT INTO preferences VALUES('held', 'int', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ExpectOpenFails(path, "locked");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST(PreferenceStore, UseFromAnotherThreadIsRefused) {
    TempDir dir;
    PreferenceStore store(dir.File("prefs.db"));
    bool threw = false;
    // The store belongs to the thread that built it, so the write is tried from a second one. The
    // join comes before threw is read, so a plain bool is enough.
    std::thread([&] {
        try {
            store.SetInt("k", 1);
        } catch (const std::logic_error&) {
            threw = true;
        }
    }).join();
    EXPECT_TRUE(threw);
    // Back on the owning thread the store still works, and the refused write left no key.
    EXPECT_FALSE(store.HasKey("k"));
}

TEST(Preferences, FacadeNeedsAnOpenStore) {
    TempDir dir;
    // The facade's state is static and outlives a test, so closing first gives a known start.
    engine::Preferences::Close();
    EXPECT_THROW(engine::Preferences::GetInt("k"), StorageError);
    engine::Preferences::Open(dir.File("prefs.db"));
    engine::Preferences::SetInt("BallIndex", 4);
    EXPECT_EQ(engine::Preferences::GetInt("BallIndex"), 4);
    engine::Preferences::Close();
    // Reopening the same path shows that the entry came from the file and not from memory.
    engine::Preferences::Open(dir.File("prefs.db"));
    EXPECT_EQ(engine::Preferences::Entries().size(), 1u);
    engine::Preferences::Close();
    EXPECT_FALSE(engine::Preferences::IsOpen());
}
