#include "platform/store/copy_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace nq {
namespace fs = std::filesystem;

struct CopyLock::Shared {
    int fd = -1;
    fs::path path;  // removed on release while still locked, so no lock file stays behind
    bool locked = false;
    ~Shared() {
        if (fd < 0) return;
        if (locked) ::unlink(path.c_str());
        ::close(fd);  // closing lets go of the lock
    }
};

namespace {

using FileId = std::pair<dev_t, ino_t>;

// The locks this process holds, by lock file, so a second store on the same file shares one.
std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
}
std::map<FileId, std::weak_ptr<CopyLock::Shared>>& registry() {
    static std::map<FileId, std::weak_ptr<CopyLock::Shared>> held;
    return held;
}

std::string read_holder(int fd) {
    char buf[64] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    std::string text = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? std::string("another copy of the game") : "another copy of the game (" + text + ")";
}

void write_holder(int fd) {
    const std::string text = "process " + std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) {
        // only a description for the message another copy prints
    }
}

}  // namespace

fs::path CopyLock::path_for(const fs::path& store) {
    fs::path p = store;
    p += "-lock";
    return p;
}

CopyLock CopyLock::take(const fs::path& store, bool wait, const std::function<void(const std::string&)>& waiting,
                        Result& result, std::string& holder) {
    CopyLock lock;
#if defined(__EMSCRIPTEN__)
    // Each tab of the page has a file system of its own, so no file lock can see another tab.
    // The page takes a lock of the browser's on the save before the game starts, for as long as
    // the tab stays open, and tells here whether it got it.
    if (EM_ASM_INT({ return Module.nqSaveHeldElsewhere ? 1 : 0; }) != 0) {
        holder = "another tab of this browser";
        result = Result::held_elsewhere;
        return lock;
    }
#endif
    const fs::path path = path_for(store);
    bool told = false;
    // A holder removes the lock file as it lets go; one that was removed while we waited on it
    // is no lock any more, so we go round again on the file now at the path.
    for (;;) {
        // Never through a link, never blocked on a FIFO, never the text of another file: only a
        // plain file of its own is our lock. Anything else at its name keeps the store unwritten
        // (a guard that turned itself off would let two copies pay out twice).
        struct stat before {};
        const bool was_there = ::lstat(path.c_str(), &before) == 0;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        const int open_errno = errno;
        struct stat st {};
        if (fd < 0 && !was_there) {
            result = Result::unavailable;  // no lock can be made where no store can be written
            return lock;
        }
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
            if (fd >= 0) ::close(fd);
            const struct stat& seen = fd >= 0 ? st : before;
            holder = S_ISLNK(seen.st_mode) ? "it is a symbolic link"
                : S_ISFIFO(seen.st_mode)   ? "it is a FIFO"
                : S_ISDIR(seen.st_mode)    ? "it is a folder"
                : !S_ISREG(seen.st_mode)   ? "it is not a file"
                : seen.st_nlink != 1       ? "it is a second name of another file"
                                           : std::string("it cannot be opened: ") + std::strerror(open_errno);
            result = Result::unusable;
            return lock;
        }
        const FileId id{st.st_dev, st.st_ino};
        std::unique_lock<std::mutex> guard(registry_mutex());
        if (auto mine = registry()[id].lock()) {
            ::close(fd);
            lock.shared_ = std::move(mine);
            result = Result::taken;
            return lock;
        }
        auto shared = std::make_shared<Shared>();
        shared->fd = fd;
        shared->path = path;
        int rc = ::flock(fd, LOCK_EX | LOCK_NB);
        if (rc != 0 && errno == EWOULDBLOCK) {
            holder = read_holder(fd);
            if (!wait) {
                result = Result::held_elsewhere;
                return lock;  // `shared` closes the file
            }
            if (waiting && !told) waiting(holder);
            told = true;
            guard.unlock();
            do {
                rc = ::flock(fd, LOCK_EX);
            } while (rc != 0 && errno == EINTR);
            guard.lock();
        }
        if (rc != 0) {
            result = Result::unavailable;
            return lock;
        }
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) continue;
        shared->locked = true;
        write_holder(fd);
        registry()[id] = shared;
        lock.shared_ = std::move(shared);
        result = Result::taken;
        return lock;
    }
}

}  // namespace nq
