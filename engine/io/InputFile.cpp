/*
 * Reads whole files under a size cap and reports failures as a FileError carrying the path and a
 * reason. ReadFile opens first and then judges the open descriptor, whereas KindOf and
 * RequireRegularOrMissing look at the path without opening it. The size reported by the system
 * serves as a first check and a starting buffer size; the read loop applies the cap again to the
 * bytes that really arrive.
 */
#include "engine/io/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::io {

namespace {

const char* kDirectory = "is a directory, not a file";
const char* kNotRegular = "is not a regular file (a device, pipe or socket)";

// Closes a descriptor however the read ends.
class Descriptor {
  public:
    // Owns the descriptor from here on. Copying is deleted because two owners would close the same
    // number twice; a negative value from a failed open is held but not closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(std::uint64_t maxBytes, std::string_view what) {
    return "is larger than the " + ByteCount(maxBytes) + " limit for " + std::string(what);
}

}  // namespace

FileError::FileError(const std::string& path, const std::string& reason)
    : std::runtime_error(path + ": " + reason), path_(path), reason_(reason) {}

FileKind KindOf(const std::string& path) {
    struct stat st {};
    // Any stat failure maps to Missing, not just an absent file, so RequireRegularOrMissing lets
    // such a path through.
    if (::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    return FileKind::Other;
}

void RequireRegularOrMissing(const std::string& path, std::string_view what) {
    switch (KindOf(path)) {
        case FileKind::Missing:
        case FileKind::Regular:
            return;
        case FileKind::Directory:
            throw FileError(path, std::string(what) + " " + kDirectory);
        case FileKind::Other:
            throw FileError(path, std::string(what) + " " + kNotRegular);
    }
}

std::string ReadFile(const std::string& path, std::uint64_t maxBytes, std::string_view what) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the kind is then
    // checked on the descriptor itself, so nothing can be swapped in between.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // errno is copied at once, because building the message strings could overwrite it.
        const int error = errno;
        if (error == ENOENT) throw FileError(path, "does not exist");
        throw FileError(path, std::string("cannot be opened: ") + std::strerror(error));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(path, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw FileError(path, kDirectory);
    if (!S_ISREG(st.st_mode)) throw FileError(path, kNotRegular);
    // Refuses an oversized file before any memory is reserved for its content.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) throw FileError(path, TooLarge(maxBytes, what));

    std::string content;
    content.resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    while (true) {
        // A full buffer does not prove the end of the file, so it grows and another read must
        // return 0. For a 1000-byte file and a 1 MiB cap, the buffer goes from 1000 to 66536
        // bytes, the next read gives 0, and the content is cut back to 1000. An empty file also
        // grows here first, since a zero-length read would look like the end.
        if (used == content.size()) {
            // The file may have grown since fstat: read on, one step past the cap at most.
            if (content.size() > maxBytes) throw FileError(path, TooLarge(maxBytes, what));
            // One byte beyond the cap is enough to tell "exactly at the limit" from "too large".
            // The comparison keeps the addition from wrapping to 0 at UINT64_MAX.
            const std::uint64_t pastCap = maxBytes < UINT64_MAX ? maxBytes + 1 : maxBytes;
            content.resize(static_cast<size_t>(std::min<std::uint64_t>(pastCap, content.size() + 64 * 1024)));
        }
        const ssize_t n = ::read(fd.get(), content.data() + used, content.size() - used);
        if (n < 0) {
            // A signal interrupted the read before any data came; used is unchanged, so the same
            // read is repeated.
            if (errno == EINTR) continue;
            throw FileError(path, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    content.resize(used);
    if (used > maxBytes) throw FileError(path, TooLarge(maxBytes, what));
    return content;
}

// Picks the largest unit that divides the number exactly, so nothing is rounded: 2048 gives "2
// KiB", 1536 stays "1536 bytes", and 0 gives "0 bytes".
std::string ByteCount(std::uint64_t bytes) {
    constexpr std::uint64_t kKi = 1024, kMi = kKi * 1024, kGi = kMi * 1024;
    if (bytes >= kGi && bytes % kGi == 0) return std::to_string(bytes / kGi) + " GiB";
    if (bytes >= kMi && bytes % kMi == 0) return std::to_string(bytes / kMi) + " MiB";
    if (bytes >= kKi && bytes % kKi == 0) return std::to_string(bytes / kKi) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine::io
