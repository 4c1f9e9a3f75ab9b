// Whole-program runs on a damaged machine: every file the start reads replaced by a directory,
// a device, garbage or an oversized file, and numbers on the command line that do not fit. Each
// ends cleanly (an error exit naming the file or option, or the specified fallback with a warning
// naming the file) and leaves the file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReadOnlyFile.h"

namespace fs = std::filesystem;

namespace {

// The exit code, or -1 when the status is not a normal exit, and everything written to stdout and
// stderr.
struct Result {
    int code;
    std::string output;
};

// The command goes through the shell, so args are split at spaces and paths in them must not
// contain any. "2>&1" puts the error messages into the same pipe, where the tests look for them.
Result RunGame(const std::string& args) {
    std::string cmd = std::string(SKYROLL_BIN) + " --headless " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The loop above has read to the end of the pipe, so the program cannot be stuck writing to a
    // full one while pclose waits for it.
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Binary, so that contents compare byte for byte. A file that cannot be opened gives an empty
// string, which the comparisons then report.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Neither JSON nor UTF-8: it starts with a control byte and 0xff, which UTF-8 never uses. The
// newline makes it two broken lines for a reader that goes line by line.
const std::string kGarbage = "\x01\xff{garbage\n\"[";

// What a case puts in place of a file.
enum class Put { Directory, Device, Pipe, Garbage, Oversized, ReadOnly };

// There is no default case, so a compiler that checks switches can point out a new Put value
// without a name.
const char* Name(Put p) {
    switch (p) {
        case Put::Directory:
            return "directory";
        case Put::Device:
            return "device";
        case Put::Pipe:
            return "pipe";
        case Put::Garbage:
            return "garbage";
        case Put::Oversized:
            return "oversized";
        case Put::ReadOnly:
            return "read-only";
    }
    return "?";
}

// One run's folders: a data folder and a copy of the packaged content.
struct Folders {
    fs::path data, content;
    // Two frames are enough, as the cases concern what the start reads.
    std::string Args() const {
        return "--frames 2 --data-dir " + data.string() + " --content " + content.string();
    }
};

// The path is a function of the folders because each case gets its own, made only when its turn
// comes.
struct FileCase {
    const char* file;  // what it is, for the trace
    std::function<fs::path(const Folders&)> path;
    Put put;
    uintmax_t cap;  // for Oversized: one byte more is written
    int code;       // the expected exit code
    // An option that takes the damaged file, with its trailing space: the target path is appended,
    // so "--script " becomes "--script " followed by the path to play.txt.
    std::string extraArgs = "";
};

class BadInput : public ::testing::Test {
  protected:
    // The process id and test name keep tests running side by side apart. The removal clears what
    // a run that was cut short under the same id may have left.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("skyroll-bad-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // The content is copied so that a case can damage it without touching the source tree.
    Folders Fresh(const std::string& name) {
        Folders f{root_ / name / "data", root_ / name / "content"};
        // Also makes the case's own folder, which must exist before the copy can create content
        // inside it.
        fs::create_directories(f.data);
        fs::copy(fs::path(SKYROLL_SOURCE_DIR) / "content", f.content, fs::copy_options::recursive);
        return f;
    }
    fs::path root_;
};

// Returns void because the ASSERT macros need it; a failed one leaves this function only, not the
// test that called it.
void Place(const fs::path& p, Put put, uintmax_t cap) {
    fs::create_directories(p.parent_path());
    // The link, the pipe and the directory cannot be made where a file already stands. ReadOnly
    // keeps the file, since that file is what it protects.
    if (put != Put::ReadOnly) fs::remove(p);
    switch (put) {
        case Put::Directory:
            fs::create_directories(p);
            break;
        case Put::Device:
            // /dev/zero never ends, so a reader that waits for the end of the file would not
            // return.
            fs::create_symlink("/dev/zero", p);
            break;
        case Put::Pipe:
            // Opening a pipe that has no writer normally blocks, so a start that simply opened it
            // would hang.
            ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
            break;
        case Put::Garbage:
            std::ofstream(p, std::ios::binary) << kGarbage;
            break;
        case Put::Oversized:
            // The temporary stream closes at the end of this statement, so the file exists with
            // one byte when it is resized. A cap of 4096 gives a file of 4097 bytes.
            std::ofstream(p, std::ios::binary) << "{";
            fs::resize_file(p, cap + 1);  // sparse: the size is refused before anything is read
            break;
        case Put::ReadOnly:
            ASSERT_TRUE(test_support::MakeReadOnly(p)) << "cannot make " << p << " read-only here";
            break;
    }
}

}  // namespace

// Each case damages one file in fresh folders and runs the program once on it. The expected code
// is 2 for a bad script, 1 for another file the start cannot do without, and 0 where the run goes
// on with a fallback.
TEST_F(BadInput, EveryFileTheStartReadsFailsCleanlyNamingIt) {
    // 1 MiB, 16 MiB and 4096 bytes. They have to match the program's own limits: if a limit there
    // were raised, a file of cap + 1 bytes would be accepted and its case would fail.
    constexpr uintmax_t kSettingsCap = 1u << 20, kTextCap = 16u << 20, kSentCap = 4096;
    // Each helper returns a function that holds only the name's pointer, which is enough because
    // the names are string literals.
    auto inData = [](const char* name) { return [name](const Folders& f) { return f.data / name; }; };
    auto inContent = [](const char* name) { return [name](const Folders& f) { return f.content / name; }; };
    // Next to the data folder, for files that are found only through an option on the command
    // line.
    auto beside = [](const char* name) {
        return [name](const Folders& f) { return f.data.parent_path() / name; };
    };
    // The columns are the label, path, damage, cap, exit code and optional argument. The cap is 0
    // where the damage is not Oversized, as it is not used there.
    const std::vector<FileCase> cases = {
        {"settings", inData("settings.json"), Put::Directory, 0, 1},
        {"settings", inData("settings.json"), Put::Device, 0, 1},
        {"settings", inData("settings.json"), Put::Garbage, 0, 1},
        {"settings", inData("settings.json"), Put::Oversized, kSettingsCap, 1},
        {"--settings", beside("mine.json"), Put::Pipe, 0, 1, "--settings "},
        {"--script", beside("play.txt"), Put::Directory, 0, 2, "--script "},
        {"--script", beside("play.txt"), Put::Device, 0, 2, "--script "},
        {"--script", beside("play.txt"), Put::Pipe, 0, 2, "--script "},
        {"--script", beside("play.txt"), Put::Garbage, 0, 2, "--script "},
        {"--script", beside("play.txt"), Put::Oversized, kTextCap, 2, "--script "},
        // A journal is the program's own growing file: no cap, and unreadable lines are skipped
        // with a warning naming it (the run goes on).
        {"journal", inData("analytics.jsonl"), Put::Directory, 0, 1},
        {"journal", inData("attribution.jsonl"), Put::Device, 0, 1},
        {"journal", inData("analytics.jsonl"), Put::Garbage, 0, 0},
        {"sent offset", inData("analytics.jsonl.sent"), Put::Directory, 0, 1},
        {"sent offset", inData("attribution.jsonl.sent"), Put::Device, 0, 1},
        {"sent offset", inData("analytics.jsonl.sent"), Put::Garbage, 0, 0},
        {"sent offset", inData("analytics.jsonl.sent"), Put::Oversized, kSentCap, 0},
        {"store", inData("preferences.sqlite"), Put::Directory, 0, 1},
        {"store", inData("preferences.sqlite"), Put::Device, 0, 1},
        {"store", inData("preferences.sqlite"), Put::Garbage, 0, 1},
        {"store", inData("preferences.sqlite"), Put::ReadOnly, 0, 1},
        {"journal", inData("ads.jsonl"), Put::Directory, 0, 1},
        {"log", inData("skyroll.log"), Put::Directory, 0, 1},
        // The ad sandbox and the notification schedule fall back (built-in ads, an empty schedule)
        // with an error naming the file.
        {"ad sandbox", inData("ads_sandbox.json"), Put::Directory, 0, 0},
        {"ad sandbox", inData("ads_sandbox.json"), Put::Device, 0, 0},
        {"ad sandbox", inData("ads_sandbox.json"), Put::Garbage, 0, 0},
        {"ad sandbox", inData("ads_sandbox.json"), Put::Oversized, kSettingsCap, 0},
        {"notification schedule", inData("notifications.json"), Put::Directory, 0, 0},
        {"notification schedule", inData("notifications.json"), Put::Device, 0, 0},
        {"notification schedule", inData("notifications.json"), Put::Garbage, 0, 0},
        {"notification schedule", inData("notifications.json"), Put::Oversized, kSettingsCap, 0},
        {"project settings", inContent("ProjectSettings.json"), Put::Directory, 0, 1},
        {"project settings", inContent("ProjectSettings.json"), Put::Device, 0, 1},
        {"project settings", inContent("ProjectSettings.json"), Put::Garbage, 0, 1},
        {"project settings", inContent("ProjectSettings.json"), Put::Oversized, kTextCap, 1},
        {"sprite list", inContent("Sprites.json"), Put::Directory, 0, 1},
        {"sprite list", inContent("Sprites.json"), Put::Device, 0, 1},
        {"sprite list", inContent("Sprites.json"), Put::Garbage, 0, 1},
        {"sprite list", inContent("Sprites.json"), Put::Oversized, kTextCap, 1},
        {"scene", inContent("Scenes/Startup.json"), Put::Directory, 0, 1},
        {"scene", inContent("Scenes/Startup.json"), Put::Device, 0, 1},
        {"scene", inContent("Scenes/Startup.json"), Put::Garbage, 0, 1},
        {"scene", inContent("Scenes/Startup.json"), Put::Oversized, kTextCap, 1},
    };
    int n = 0;
    for (const FileCase& c : cases) {
        // Names the case in a failure, for example "settings as directory".
        SCOPED_TRACE(std::string(c.file) + " as " + Name(c.put));
        const Folders f = Fresh("case" + std::to_string(n++));
        const fs::path target = c.path(f);
        // The first run creates the store; Place then makes that existing file read-only for the
        // run under test.
        if (c.put == Put::ReadOnly) RunGame(f.Args());  // a store to protect
        Place(target, c.put, c.cap);
        const std::string args = f.Args() + (c.extraArgs.empty() ? "" : " " + c.extraArgs + target.string());
        const Result r = RunGame(args);
        // Undone before the checks, so that neither they nor TearDown meet a protected file.
        if (c.put == Put::ReadOnly) test_support::MakeWritable(target);
        EXPECT_EQ(r.code, c.code) << r.output;
        // Holds for the cases that exit with 0 too: a fallback must still name the full path of
        // the file.
        EXPECT_NE(r.output.find(target.string()), std::string::npos) << r.output;
        // The C++ runtime prints this when an exception is not caught, which would not be a clean
        // end.
        EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
        if (c.put == Put::Oversized) {
            EXPECT_NE(r.output.find(" limit for "), std::string::npos) << r.output;
        }
        // Only the beginning is compared, because a journal may have grown by lines the run
        // appended after the garbage.
        if (c.put == Put::Garbage) {
            EXPECT_EQ(Slurp(target).substr(0, kGarbage.size()), kGarbage);
        }
        if (c.put == Put::Directory) {
            EXPECT_TRUE(fs::is_directory(target));
        }
    }
}

TEST_F(BadInput, NumbersThatDoNotFitAreUsageErrorsNamingTheOption) {
    const Folders f = Fresh("numbers");
    // The values fail in different ways: 99999999999999999999 is beyond 64 bits, 1e400 is beyond a
    // double, 1e308 fits a double but not a float, and 0x10 is not decimal. The folder is shared,
    // as each run is expected to stop at its option.
    const struct {
        const char* args;
        const char* option;
    } cases[] = {
        {"--dpi nan", "--dpi"},
        {"--dpi 1e308", "--dpi"},
        {"--frames 99999999999999999999", "--frames"},
        {"--frames 0x10", "--frames"},
        {"--seed -1", "--seed"},
        {"--seconds nan", "--seconds"},
        {"--seconds 1e400", "--seconds"},
        {"--scene -1", "--scene"},
        {"--screen 540x0", "--screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = RunGame(std::string(c.args) + " --data-dir " + f.data.string());
        EXPECT_EQ(r.code, 2) << r.output;
        // rfind with position 0 tests the start of the output, so the message must come first,
        // with nothing logged before it.
        EXPECT_EQ(r.output.rfind(std::string(c.option) + ": expected ", 0), 0u) << r.output;
    }
    // Leading zeros are decimal: ten frames, as without them.
    auto frameOf = [&](const char* frames) {
        const fs::path dump = f.data / "dump.json";
        EXPECT_EQ(RunGame(std::string("--frames ") + frames + " --data-dir " + f.data.string() + " --dump " +
                          dump.string())
                      .code,
                  0);
        return nlohmann::json::parse(Slurp(dump))["clock"]["frame"].get<int>();
    };
    // Read as octal, 010 would be 8 frames and the two numbers would differ.
    EXPECT_EQ(frameOf("010"), frameOf("10"));
}

// The first run leaves a finished log. The second start fails, yet must have moved that log to
// skyroll.log.1 unchanged and begun a new one that holds the error.
TEST_F(BadInput, APreviousRunsLogIsKeptWhenTheNextStartFails) {
    const Folders f = Fresh("log");
    ASSERT_EQ(RunGame(f.Args()).code, 0);
    const std::string first = Slurp(f.data / "skyroll.log");
    // Makes sure there is a complete log to keep; two empty strings would also compare equal
    // below.
    ASSERT_NE(first.find("Run ended"), std::string::npos);
    // A directory where the settings file belongs makes the next start fail with code 1.
    fs::create_directories(f.data / "settings.json");
    ASSERT_EQ(RunGame(f.Args()).code, 1);
    EXPECT_EQ(Slurp(f.data / "skyroll.log.1"), first);
    EXPECT_NE(Slurp(f.data / "skyroll.log").find("settings.json"), std::string::npos);
}

TEST_F(BadInput, DumpShowsDamagedPreferencesAsTheGameReadsThem) {
    const Folders f = Fresh("dump");
    // This run creates the store and its preferences table, which the inserts below need.
    ASSERT_EQ(RunGame(f.Args()).code, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((f.data / "preferences.sqlite").c_str(), &db), SQLITE_OK);
    // In the bytes 41 c3 28 ff 42, c3 opens a two-byte sequence that 28 cannot continue, so c3 is
    // replaced and 28 stays as "("; ff is replaced too, between "(" and "B". The wide value is 2
    // to the power 40, more than a 32-bit int holds.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO preferences VALUES('name', 'string', CAST(x'41c328ff42' AS TEXT));"
                           "INSERT INTO preferences VALUES('wide', 'int', 1099511627776);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the next run, so that the game does not share the store with this connection.
    sqlite3_close(db);

    const fs::path dump = f.data / "dump.json";
    const Result r = RunGame(f.Args() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    // The expected text below is split before "B" because B is a hex digit and would otherwise be
    // read as part of the escape in front of it.
    const auto doc = nlohmann::json::parse(Slurp(dump));
    // Bytes that are not UTF-8 show as U+FFFD; an int no read returns shows as null, not 0.
    EXPECT_EQ(doc["preferences"]["name"]["value"].get<std::string>(),
              "A\xef\xbf\xbd(\xef\xbf\xbd"
              "B");
    EXPECT_TRUE(doc["preferences"]["wide"]["value"].is_null());
    // The entry keeps its type, so a null value can be told from a missing preference.
    EXPECT_EQ(doc["preferences"]["wide"]["type"], "int");
}
