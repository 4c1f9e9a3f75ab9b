#pragma once
// Whole-program runs: a game executable on the simulated clock, in a fresh folder per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string output;
};

// Runs `program --headless args`; a callback failure the run logged (the runtime's guard lines)
// fails the test.
inline Result RunProgram(const std::string& program, const std::string& args) {
    std::string cmd = program + " --headless " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    for (const char* failure : {"MissingReference in ", "Exception in "})
        EXPECT_EQ(out.find(failure), std::string::npos) << "a callback failed:\n" << out;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The game itself.
inline Result RunGame(const std::string& args) {
    return RunProgram(SKYROLL_BIN, args);
}

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("skyroll-e2e-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

}  // namespace e2e
