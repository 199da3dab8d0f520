/*
 * Reads and writes small files by path, turning away links, FIFOs, folders, devices and sockets.
 * Reading and in-place writing go through open_checked, which opens first and then judges the open
 * descriptor with kind_of, so a swap at the path cannot change the verdict. write_whole instead
 * fills a new temporary file and renames it over the path. Failures put their reason in the
 * caller's why.
 */
#include "platform/core/side_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nq::side_file {
namespace fs = std::filesystem;

namespace {

std::string kind_of(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (!S_ISREG(st.st_mode)) return "not a file";
    // With more than one link, writing in place would also change what the other name shows.
    if (st.st_nlink > 1) return "a second name of another file";
    return {};
}

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opened without following a link or blocking, then checked: what the descriptor names is what
// was checked, whatever is put at the path meanwhile.
int open_checked(const fs::path& path, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        // lstat below may overwrite errno, so the open's own error is kept. A symbolic link fails
        // to open under O_NOFOLLOW and is then reported by its kind instead of the system's error
        // text.
        const int error_number = errno;
        struct stat st {};
        const std::string kind = ::lstat(path.c_str(), &st) == 0 ? kind_of(st) : std::string();
        why = !kind.empty() ? "it is " + kind : std::string(std::strerror(error_number));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (std::string kind = kind_of(st); !kind.empty()) {
        why = "it is " + kind;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::string not_plain(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return kind_of(st);
}

Read read(const fs::path& path, std::size_t max_bytes, std::string& text, std::string& why) {
    text.clear();
    struct stat st {};
    // Only ENOENT counts as absent; other lstat failures go on to the open.
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return Read::absent;
    const int fd = open_checked(path, O_RDONLY, why);
    if (fd < 0) return Read::refused;
    if (::fstat(fd, &st) != 0 || static_cast<std::size_t>(st.st_size) > max_bytes) {
        why = "it is larger than " + std::to_string(max_bytes) + " bytes";
        ::close(fd);
        return Read::refused;
    }
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is read only up to the limit.
    for (;;) {
        // A 10-byte file with a limit of 100 fills its 10 bytes, grows to min(100, 10 + 4096) =
        // 100, reads 0 at its end and is cut back to 10 after the loop.
        if (got == text.size()) {
            if (text.size() >= max_bytes) break;
            text.resize(std::min(max_bytes, text.size() + 4096));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            text.clear();
            return Read::refused;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return Read::ok;
}

int open_for_writing(const fs::path& path, std::string& why) {
    // O_TRUNC is left out because it would empty a file before open_checked could refuse it;
    // ftruncate runs once the checks have passed. The caller must close the returned descriptor.
    const int fd = open_checked(path, O_WRONLY | O_CREAT, why);
    if (fd < 0) return -1;
    if (::ftruncate(fd, 0) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool write_whole(const fs::path& path, std::string_view text, std::string& why) {
    // A second name is accepted, since the rename replaces only this one. The text compared must
    // match kind_of's wording exactly.
    if (std::string kind = not_plain(path); !kind.empty() && kind != "a second name of another file") {
        why = "it is " + kind;
        return false;
    }
    fs::path temp = path;
    temp += ".tmp";
    ::unlink(temp.c_str());  // a write cut short earlier: it never held anything
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Synced before the rename, so the path does not come to name data that never reached the
    // disk.
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    // close may change errno, so the write's error is saved first.
    const int write_errno = errno;
    ::close(fd);
    // The rename replaces a name, never writes through it: a second name of another file is let go.
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(written ? errno : write_errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string excerpt(std::string_view text, std::size_t max) {
    std::string out;
    const std::size_t n = std::min(text.size(), max);
    out.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Works byte by byte: a two-byte UTF-8 letter shows as two '?'.
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (text.size() > max) out += "...";
    return out;
}

}  // namespace nq::side_file
