#pragma once
// A content folder for one test: a copy of the packaged content with some resource paths given
// new text (a level template, a prefab, a scene), and others added. Runs take it with --content,
// in-process tests with Resources::SetRoot. The folder is removed with the object.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testing_support {

class ContentFolder {
  public:
    // `replaced` maps a resource path ("Level/NormalLevel/002_v01") to the JSON text its file
    // gets (`<path>.json` under the folder); "" removes the file, so the path names nothing.
    ContentFolder(const std::filesystem::path& dir, const std::map<std::string, std::string>& replaced)
        : root_(dir) {
        namespace fs = std::filesystem;
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(SKYROLL_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
        for (const auto& [path, text] : replaced) Write(path, text);
    }
    ~ContentFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // A fresh folder under the system's temporary one, named by `prefix`, the process and a count,
    // for fixtures that make one per test.
    static std::unique_ptr<ContentFolder> InTemp(const std::string& prefix,
                                                 const std::map<std::string, std::string>& replaced) {
        static int counter = 0;
        return std::make_unique<ContentFolder>(
            std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)),
            replaced);
    }

    const std::filesystem::path& root() const { return root_; }

    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root_ / (path + ".json");
        if (text.empty()) {
            std::filesystem::remove(file);
            return;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

  private:
    std::filesystem::path root_;
};

}  // namespace testing_support
