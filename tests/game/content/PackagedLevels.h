#pragma once
// The resource paths of every packaged course template (each file under content/Level), sorted, for
// the tests that hold every course to what its pieces need.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace content_tests {

inline std::vector<std::string> PackagedLevels() {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(SKYROLL_SOURCE_DIR) / "content";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "Level"))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace content_tests
