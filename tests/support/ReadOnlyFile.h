#pragma once
// Makes a file read-only for this process and back: by its mode, or for root (whom modes do not
// stop) with the file system's immutable flag.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace test_support {

// False where neither way works (root on a file system without the flag).
inline bool MakeReadOnly(const std::string& path) {
    if (geteuid() != 0) return chmod(path.c_str(), 0444) == 0;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags |= FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

inline void MakeWritable(const std::string& path) {
    chmod(path.c_str(), 0644);
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
}

}  // namespace test_support
