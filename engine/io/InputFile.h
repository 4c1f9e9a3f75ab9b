#pragma once
// Reading the files the program is handed from outside (settings, input scripts, templates,
// journals, offsets): only a regular file is read, and never more than a cap, so a directory,
// a device such as /dev/zero, a pipe or a runaway file gives an error naming the path instead
// of an abort, a hang or an exhausted memory.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::io {

// A file that cannot be read as asked. what() is "<path>: <reason>".
class FileError : public std::runtime_error {
  public:
    FileError(const std::string& path, const std::string& reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

enum class FileKind { Missing, Regular, Directory, Other };

// What is at `path`, following symbolic links (a dangling link is Missing).
FileKind KindOf(const std::string& path);

// The whole content of the regular file at `path`. Throws FileError when nothing is there,
// when it is a directory or not a regular file (device, pipe, socket), when it holds more than
// `maxBytes` bytes ("is larger than the 1 MiB limit for a settings file", `what` naming the
// kind of file), or when reading fails. Opening never blocks, even on a pipe.
std::string ReadFile(const std::string& path, std::uint64_t maxBytes, std::string_view what);

// Throws FileError unless `path` is missing or a regular file (for files the program creates
// when they are absent, such as journals): "<path>: <what> is a directory, not a file".
void RequireRegularOrMissing(const std::string& path, std::string_view what);

// "4 KiB", "1 MiB", "16 MiB" for multiples of 1024, else "1000 bytes".
std::string ByteCount(std::uint64_t bytes);

}  // namespace engine::io
