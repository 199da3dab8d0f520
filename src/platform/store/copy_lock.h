#pragma once
// Private to the store backend. Keeps a second copy of the game off a store that one copy has
// open: an exclusive lock on a small file beside the store ("<store>-lock", which names the
// holder's process). The lock dies with its holder, however it ends. Stores opened twice in one
// process share it.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace nq {

class CopyLock {
public:
    enum class Result {
        taken,           // this process holds it
        held_elsewhere,  // another process holds it (and we were not to wait)
        unavailable,     // no lock file can be made here (a read-only folder): nothing to hold
        unusable,        // something other than our own lock file stands at its name (a link, a
                         // FIFO, a folder, a second name of another file, one we may not open):
                         // the store is not to be written; `holder` says what is there
    };

    // Takes the lock of `store`. When another process holds it and `wait` is set, `waiting` is
    // called once with a description of the holder and the call blocks until the lock is free.
    static CopyLock take(const std::filesystem::path& store, bool wait,
                         const std::function<void(const std::string& holder)>& waiting, Result& result,
                         std::string& holder);

    CopyLock() = default;
    bool held() const { return shared_ != nullptr; }
    static std::filesystem::path path_for(const std::filesystem::path& store);

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace nq
