/*
 * Saves a list of text lines in a file beside the store and reads it back only if it is whole and
 * belongs to that same store. The file holds a header, the store's device and inode, an id, the
 * lines, and an end line with their count and a checksum of all before it. Writing goes through a
 * temporary file that is synced and then renamed; reading checks the shape, the checksum and then
 * the store's identity, and fills its output only when all agree.
 */
#include "platform/store/held_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace nq::held_file {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "quendral held changes 1";
// 4 MiB; read() checks it before making a buffer of the file's size.
constexpr std::size_t kMaxSize = 4 << 20;  // far past what a session's held changes take

std::uint64_t checksum(std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Sixteen digits with leading zeros, plus the terminating null, fill the 17 bytes.
std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string store_line(const StoreId& id) {
    return "store " + std::to_string(id.device) + " " + std::to_string(id.inode);
}

// A write may take only part of the text, so the loop goes on from what is left. A result of 0
// counts as failure, or the loop could spin forever.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

fs::path temp_path(const fs::path& store) {
    fs::path p = path_for(store);
    p += ".tmp";
    return p;
}

}  // namespace

std::optional<StoreId> store_id(const fs::path& store) {
    struct stat st {};
    if (::stat(store.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return StoreId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

fs::path path_for(const fs::path& store) {
    // Appending to the name, not joining a path, keeps the file in the store's folder: "save.db"
    // gives "save.db-held".
    fs::path p = store;
    p += "-held";
    return p;
}

std::string new_id() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return hex(static_cast<std::uint64_t>(ns)) + "-" + std::to_string(::getpid());
}

bool write(const fs::path& store, const Contents& contents, std::string& error) {
    const auto id = store_id(store);
    if (!id) {
        error = "the store is gone";
        return false;
    }
    std::string text = std::string(kHeader) + "\n" + store_line(*id) + "\nid " + contents.id + "\n";
    // A line must not contain a newline: "a\nb" would be written with a count of 1 but read back
    // as 2 lines, and read() would refuse the file.
    for (const auto& line : contents.lines) text += line + "\n";
    text += "end " + std::to_string(contents.lines.size()) + " " + hex(checksum(text)) + "\n";

    // Never a half-written file under the real name: a kill before the rename leaves only the
    // temporary one, which the next launch removes.
    const fs::path temp = temp_path(store);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Synced before the rename, so the real name does not come to point at data that never reached
    // the disk.
    const bool written = write_all(fd, text) && ::fsync(fd) == 0;
    // Kept now because close may overwrite errno.
    const int write_errno = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path_for(store).c_str()) != 0) {
        error = std::strerror(written ? errno : write_errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable with the folder.
    const fs::path folder = store.has_parent_path() ? store.parent_path() : fs::path(".");
    // This step is best effort: if the folder cannot be opened, the renamed file still counts as
    // written.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

ReadResult read(const fs::path& store, Contents& out, std::string& why) {
    out = {};
    ::unlink(temp_path(store).c_str());  // a write cut short: it never held anything
    const fs::path path = path_for(store);
    struct stat st {};
    // lstat does not follow links, so a symbolic link at this name is refused below as not a file.
    if (::lstat(path.c_str(), &st) != 0) return ReadResult::absent;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > kMaxSize) {
        why = S_ISREG(st.st_mode) ? "it is far too large" : "it is not a file";
        return ReadResult::torn;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return ReadResult::torn;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);

    auto torn = [&](const char* what) {
        why = what;
        return ReadResult::torn;
    };
    if (text.empty() || text.back() != '\n') return torn("it is cut short");
    // Starts before the final newline to find the one that ends the body. In "h\ns\nid 1\nend 0
    // x\n" the body runs through "id 1\n" and the end line is "end 0 x".
    const std::size_t last = text.rfind('\n', text.size() - 2);
    const std::string_view body(text.data(), last == std::string::npos ? 0 : last + 1);
    const std::string_view end_line(text.data() + body.size(), text.size() - body.size() - 1);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t nl = body.find('\n', at);
        lines.emplace_back(body.substr(at, nl - at));
        at = nl + 1;
    }
    if (lines.size() < 3 || lines[0] != kHeader || end_line.rfind("end ", 0) != 0) return torn("it is cut short");
    // The header, store and id lines are not counted: five lines in the body mean "end 2".
    const std::string expected_end = "end " + std::to_string(lines.size() - 3) + " " + hex(checksum(body));
    if (end_line != expected_end) return torn("its checksum does not match");
    if (lines[2].rfind("id ", 0) != 0 || lines[2].size() <= 3) return torn("it has no id");
    // Compared after the checksum, so other_store means an intact file whose store was replaced or
    // is gone.
    const auto id = store_id(store);
    if (!id || lines[1] != store_line(*id)) {
        why = "it was written for another file at this path";
        return ReadResult::other_store;
    }
    out.id = lines[2].substr(3);
    out.lines.assign(lines.begin() + 3, lines.end());
    return ReadResult::ok;
}

void remove(const fs::path& store) { ::unlink(path_for(store).c_str()); }

// Keeps the file's content under another name, replacing an earlier ".ignored" file; an empty path
// means the rename failed.
fs::path set_aside(const fs::path& store) {
    fs::path aside = path_for(store);
    aside += ".ignored";
    if (::rename(path_for(store).c_str(), aside.c_str()) != 0) return {};
    return aside;
}

}  // namespace nq::held_file
