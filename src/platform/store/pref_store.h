#pragma once
// The game's persistent key-value store: int, float and string values that outlive a run.
// Reads come from memory; every write reaches the disk before the call returns, unless the disk
// refuses it (full, locked by another program): then it is held in memory and tried again, never
// waited for. Writes that must land together (coins and a plane, coins and a level) go through
// transaction() and are held and retried as one. A balance is changed by add_int(), worked out
// against the stored value, so another writer's change is never overwritten. A damaged file is
// moved aside, never deleted; the store then starts on defaults. Used from the main thread only.
#include "platform/store/write_faults.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

enum class PrefType {
    Int,     // 32-bit signed integer
    Float,   // 32-bit floating point
    String,  // text (any bytes)
};

std::string_view pref_type_name(PrefType type);  // "int", "float", "string"

// A key the game reads or writes, with the type it keeps it as.
struct PrefKey {
    std::string_view name;
    PrefType type = PrefType::Int;
};

// What open() made of the file at the store's path.
enum class StoreFile {
    in_use,      // read from the file; changes are saved to it
    read_only,   // read from the file; changes stay in memory and the file is never written
    none,        // no file: a store in memory by request, or nothing there yet for a read-only open
    not_a_file,  // the path names a folder, FIFO, device or socket: it is never opened
    unusable,    // the file cannot be read or made, is locked, damaged or another program's:
                 // changes stay in memory, and the file is left as it is (a damaged one is moved
                 // aside when a fresh store cannot take its place)
};

// Why open() could not keep this run's changes in the file.
enum class OpenProblem {
    none,         // the file keeps them, or no file was asked for
    cannot_read,  // the file cannot be opened: no permission to read it, or an input/output error
    cannot_make,  // there is no file, and none can be made there
    not_a_file,   // the path names a folder, FIFO, device or socket
    foreign,      // another program's database
    read_only,    // it can be read but not written: its values are loaded
    locked,       // another program holds it locked
    damaged,      // its content is damaged, and no fresh store can take its place
    other_copy,   // another copy of the game has it open
    other,        // anything else
};

class PrefStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    // What open() does when another copy of the game (another process) has the file open.
    enum class OtherCopy {
        refuse,  // run from memory and say so: in_use_by_other_copy() tells the program
        wait,    // log one line and wait until it closes
    };

    struct OpenOptions {
        std::shared_ptr<WriteFaults> faults;  // tests only: makes disk writes fail on demand
        // For tools that only look: nothing is created, written or moved aside, and the store
        // runs from memory with what the file holds.
        bool read_only = false;
        OtherCopy other_copy = OtherCopy::refuse;
    };

    struct Entry {
        std::string key;
        PrefType type = PrefType::Int;
        std::string value;  // as text: decimal int, shortest round-trip float, or the string
    };

    // Never throws. A file whose content is damaged is renamed "<name>.corrupt-<unix time>" (with
    // its -wal and -shm) and a fresh one is made. A file that cannot be read, another program's
    // database and a path that is not a regular file are left as they are, and the store runs
    // from memory on defaults; a file that can be read but not written gives its values, commits
    // still in its log included, and the store keeps changes in memory. Each of these logs
    // exactly one line; file_state() tells which it was.
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, LogFn log, OpenOptions options);
    static std::unique_ptr<PrefStore> open(const std::filesystem::path& file, LogFn log);
    static std::unique_ptr<PrefStore> in_memory(LogFn log = {});

    // $XDG_DATA_HOME/new-quendral-airport/prefs.db, else
    // $HOME/.local/share/new-quendral-airport/prefs.db, else prefs.db in the current folder, as
    // a full path; in that last case `note` (when given) is set to a line that says so.
    static std::filesystem::path default_path(std::string* note = nullptr);
    // What the path names when that is not a regular file ("a folder", "a FIFO", "a device",
    // "a socket"); empty for a regular file, or when nothing is there yet.
    static std::string not_a_file(const std::filesystem::path& file);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // An absent key, or one written with another type, reads as `def`.
    int get_int(std::string_view key, int def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string def = {}) const;
    bool has_key(std::string_view key) const;

    // Durable when the call returns. When the disk refuses the write, the value is kept in
    // memory, one line is logged for the whole spell of failures, and the value is saved with
    // the next save that succeeds (a later write, retry() or closing).
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void unset(std::string_view key);

    // Adds `delta` to an int, saturating at the int range (an absent key, or one of another type,
    // counts as 0), and returns the new value. On the file the sum is made against the value
    // stored there when it is saved, so what another writer saved meanwhile is kept.
    int add_int(std::string_view key, long long delta);
    // Raises an int to `at_least` if it is lower (or absent), the same way; returns the value.
    int raise_int(std::string_view key, int at_least);

    // Saves anything held back by earlier failures and folds the journal into the main file.
    void flush();
    // Tries once more to save what earlier failures held back; true when nothing is held now.
    // Never waits for a lock.
    bool retry();

    // The writes made inside `writes` reach the disk together or not at all. True when they
    // landed; false when the disk refused them: they stay in memory as one unit and are saved
    // together with the next save that succeeds. A nested call joins the outermost one and
    // returns true: the outermost call's result says whether it all landed. If `writes` throws,
    // everything is rolled back and the exception passes on. On a store running from memory the
    // writes always land (in memory).
    bool transaction(const std::function<void()>& writes);

    // Every entry, sorted by key.
    std::vector<Entry> entries() const;
    // The same entries, each handed to `visit` as entries() gives it (the value as text) without
    // copying the store: for what reads every entry each second of play.
    void each_entry(
        const std::function<void(std::string_view key, PrefType type, std::string_view value)>& visit) const;

    // What a save to the file carries: each key as it is being written, or removed.
    struct SavedKey {
        Entry entry;  // key, type and value text; only the key when removed
        bool removed = false;
    };
    enum class SaveStage {
        starting,  // the keys are about to go to the disk
        landed,    // they are durable
        refused,   // the disk refused them; nothing of this save is on the disk
    };
    // Told around every save to the file (a write, a transaction, or values held back by earlier
    // failures), so a trace can tell which state the file holds if the program dies at any moment.
    // `keys` is empty for `landed` and `refused`: they close the save that last started.
    using SaveWatch = std::function<void(SaveStage stage, const std::vector<SavedKey>& keys)>;
    void set_save_watch(SaveWatch watch);

    // True when backed by a file and every value in memory has been saved to it.
    bool saved() const;
    // True when backed by a file and some change waits for the file to take it.
    bool holds_unsaved() const;

    // Why saves are refused right now; nullopt while they land.
    struct SaveTrouble {
        enum class Cause {
            disk_full,  // no room left on the disk
            locked,     // another program holds the file locked
            other,      // an input/output error or the like
        };
        Cause cause = Cause::other;
        std::string reason;  // SQLite's words
        int spell = 0;       // 1 for the first spell of refusals since opening, 2 for the next...
    };
    std::optional<SaveTrouble> save_trouble() const;

    // True when open() found the file in use by another copy of the game and was told to refuse.
    bool in_use_by_other_copy() const;
    // The backing file; empty when running from memory.
    const std::filesystem::path& file() const;
    StoreFile file_state() const;
    OpenProblem open_problem() const;

    struct Impl;

private:
    explicit PrefStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace nq
