/*
 * Rescues the text of a record that could not be decoded. KeepUnreadable builds a file name from
 * the key and the local time, then offers numbered variants to WriteNew until one is free. The
 * reason for a failure travels back through the error string, which decides whether another name
 * is tried and ends up in the log.
 */
#include "game/core/SavedRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/device/CivilTime.h"
#include "engine/device/LocalClock.h"
#include "engine/device/NumberFormat.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// A key as a file name: letters, digits, '-', '_' and '.' stay, anything else becomes '_'.
std::string FileNamePart(std::string_view key) {
    std::string out;
    for (char c : key) {
        // Works byte by byte, so "save/slot 1" becomes "save_slot_1" and a UTF-8 letter of two
        // bytes becomes two underscores.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        out += plain ? c : '_';
    }
    // Keeps the part from being empty or starting with a dot, which would hide the file: ".a"
    // becomes "_.a".
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

// "20240611-140322" for the local time now.
std::string LocalStamp() {
    const engine::device::CivilTime t = engine::device::ToCivil(engine::device::LocalClock::Now());
    using engine::device::FormatInteger;
    // Fixed widths make the names of one key sort by time.
    return FormatInteger(t.year, 4) + FormatInteger(t.month, 2) + FormatInteger(t.day, 2) + "-" +
           FormatInteger(t.hour, 2) + FormatInteger(t.minute, 2) + FormatInteger(t.second, 2);
}

// Creates `path` only if nothing is there yet and writes all of `text`; false otherwise.
bool WriteNew(const fs::path& path, const std::string& text, std::string& error) {
    // O_EXCL makes the check for an existing file and its creation one step, so no other writer
    // can slip in between.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // A single write may take only part of the text, so each round goes on from the bytes already
    // done; a call interrupted by a signal is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

std::string SavedRecord::KeepUnreadable(std::string_view key, const std::string& text,
                                        const std::string& why) {
    const fs::path folder = fs::path(engine::Preferences::Store().Path()).parent_path() / "unreadable";
    const std::string base = FileNamePart(key) + "-" + LocalStamp();
    std::string error;
    std::error_code ec;
    // The error_code form reports failure without throwing, and a folder that already exists is no
    // error.
    fs::create_directories(folder, ec);
    if (ec) {
        error = ec.message();
    } else {
        // Two copies within one second get "-2", "-3" ...; an older copy is never overwritten.
        for (int n = 1; n < 1000; ++n) {
            const fs::path file = folder / (base + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt");
            if (WriteNew(file, text, error)) {
                engine::log::Warn("Saved record '{}' could not be read ({}); its text is kept in {}", key,
                                  why, file.string());
                return file.string();
            }
            // Only a name already taken is worth another try; another failure would likely repeat.
            // WriteNew hands back just the message, hence the comparison of texts.
            if (error != std::strerror(EEXIST)) break;
        }
    }
    engine::log::Error("Saved record '{}' could not be read ({}) and its text could not be kept in {}: {}",
                       key, why, folder.string(), error);
    return {};
}

}  // namespace game
