/*
 * Runs the file reading and file kind helpers on real files, folders, links and a pipe. The
 * fixture gives each test an empty directory of its own and deletes it afterwards. A refused read
 * must throw FileError, whose message is the path and the reason joined by a colon.
 */
#include "engine/io/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using engine::io::FileError;
using engine::io::ReadFile;

namespace {

class InputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("skyroll-io-" + std::to_string(getpid()));
        // Clears what an aborted run with the same process id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

}  // namespace

TEST_F(InputFileTest, OnlyARegularFileWithinTheCapIsRead) {
    // The temporary stream is destroyed at the end of the statement, so the text is on file before
    // it is read.
    std::ofstream(At("ok.txt")) << "four";
    // Exactly 8 bytes, equal to the cap used below: the limit is inclusive, and 9 bytes are too
    // many.
    std::ofstream(At("exact.txt")) << "12345678";
    std::ofstream(At("over.txt")) << "123456789";
    fs::create_directories(At("folder"));
    // Reading this device never reaches an end, so the link has to be followed and its target's
    // kind checked first.
    fs::create_symlink("/dev/zero", At("zero"));
    fs::create_symlink(At("nowhere"), At("dangling"));
    // Nothing writes to this pipe, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);

    EXPECT_EQ(ReadFile(At("ok.txt"), 8, "a test file"), "four");
    EXPECT_EQ(ReadFile(At("exact.txt"), 8, "a test file"), "12345678");
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"over.txt", "is larger than the 8 bytes limit for a test file"},
        {"folder", "is a directory, not a file"},
        {"zero", "is not a regular file (a device, pipe or socket)"},
        {"pipe", "is not a regular file (a device, pipe or socket)"},  // and opening it does not block
        {"missing", "does not exist"},
        {"dangling", "does not exist"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            ReadFile(At(c.name), 8, "a test file");
            // Reached only when ReadFile returns; without it a file that was wrongly accepted
            // would pass.
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), At(c.name));
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(std::string(e.what()), At(c.name) + ": " + c.reason);
        }
    }
}

TEST_F(InputFileTest, KindsAndByteCounts) {
    using engine::io::FileKind;
    using engine::io::KindOf;
    std::ofstream(At("f")) << "x";
    fs::create_directories(At("d"));
    EXPECT_EQ(KindOf(At("f")), FileKind::Regular);
    EXPECT_EQ(KindOf(At("d")), FileKind::Directory);
    EXPECT_EQ(KindOf("/dev/null"), FileKind::Other);
    EXPECT_EQ(KindOf(At("none")), FileKind::Missing);
    EXPECT_NO_THROW(engine::io::RequireRegularOrMissing(At("none"), "the journal"));
    EXPECT_THROW(engine::io::RequireRegularOrMissing(At("d"), "the journal"), FileError);

    EXPECT_EQ(engine::io::ByteCount(1u << 20), "1 MiB");
    EXPECT_EQ(engine::io::ByteCount(16u << 20), "16 MiB");
    EXPECT_EQ(engine::io::ByteCount(4096), "4 KiB");
    // Not a multiple of 1024, so it stays in bytes instead of being rounded.
    EXPECT_EQ(engine::io::ByteCount(1000), "1000 bytes");
}
