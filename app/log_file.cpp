/*
 * Writes log lines to a size-capped file and keeps a few older ones under numbered names. The
 * constructor makes the folder and calls open_new(), and write_line() calls it again when the next
 * line would pass the cap. They share fd_: at -1 nothing is open, writes return at once, and
 * error_ holds the reason.
 */
#include "log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace nq {

namespace {

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
    return file.string() + "." + std::to_string(n);
}

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        // Interrupted before any byte went out, so the same bytes are tried again; a short write
        // just moves p on.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> LogFile::default_folder() {
    const std::filesystem::path leaf = "new-quendral-airport";
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::filesystem::path(state) / leaf;
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return std::filesystem::path(home) / ".local" / "state" / leaf;
    return std::nullopt;
}

LogFile::LogFile(const std::filesystem::path& folder, std::size_t cap_bytes)
    : path_(folder / "quendral.log"), cap_(cap_bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error_ = "cannot make " + folder.string() + ": " + ec.message();
        return;
    }
    ::chmod(folder.c_str(), 0700);
    open_new();
}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFile::open_new() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    written_ = 0;
    // Oldest first, so each file moves into a free name; a missing one is simply skipped.
    std::error_code ec;
    std::filesystem::remove(numbered(path_, kept), ec);
    // Counts down so that no file lands on one still to be moved: with kept at 3, .2 becomes .3,
    // then .1 becomes .2.
    for (int n = kept - 1; n >= 1; --n) std::filesystem::rename(numbered(path_, n), numbered(path_, n + 1), ec);
    std::filesystem::rename(path_, numbered(path_, 1), ec);
    // A link planted at the log's name is not followed; the file is the user's alone.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) error_ = "cannot open " + path_.string() + ": " + std::strerror(errno);
}

void LogFile::write_line(std::string_view line) {
    if (fd_ < 0) return;
    // The 1 is the newline. An empty file takes a line of any length, since moving on would gain
    // no room.
    if (written_ > 0 && written_ + line.size() + 1 > cap_) open_new();
    if (fd_ < 0) return;
    if (write_all(fd_, line.data(), line.size()) && write_all(fd_, "\n", 1)) written_ += line.size() + 1;
}

}  // namespace nq
