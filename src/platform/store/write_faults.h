#pragma once
// Makes a file-backed preference store's disk writes fail on demand, so tests can play a full
// disk or a failing drive. Hand one to PrefStore::open through OpenOptions; change it at any time.
#include <atomic>

namespace nq {

class WriteFaults {
public:
    enum class Kind {
        disk_full,  // writes report that the disk is full
        io_error,   // writes report an input/output error
    };

    // The next `ok_writes` file writes succeed, every later one fails with `kind`.
    void fail_after(int ok_writes, Kind kind = Kind::disk_full) {
        kind_.store(kind);
        remaining_.store(ok_writes < 0 ? 0 : ok_writes);
    }
    // Writes succeed again.
    void heal() { remaining_.store(-1); }

    // File writes attempted so far (main file and journal), failed ones included.
    int writes_seen() const { return seen_.load(); }

    // Called by the store for each file write: true when this one must fail.
    bool next_write_fails() {
        seen_.fetch_add(1);
        int left = remaining_.load();
        while (left > 0 && !remaining_.compare_exchange_weak(left, left - 1)) {}
        return left == 0;
    }
    Kind kind() const { return kind_.load(); }

private:
    std::atomic<int> remaining_{-1};  // -1: no fault planned
    std::atomic<int> seen_{0};
    std::atomic<Kind> kind_{Kind::disk_full};
};

}  // namespace nq
