#include "platform/store/pref_store.h"

#include "platform/store/copy_lock.h"
#include "platform/store/fault_vfs.h"
#include "platform/store/held_file.h"
#include "platform/core/escaped_word.h"
#include "platform/core/float_chars.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <variant>

namespace nq {
namespace fs = std::filesystem;

std::string_view pref_type_name(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

namespace {

constexpr int kApplicationId = 0x4E514150;  // marks a file as ours
constexpr int kBusyWaitMs = 1000;           // another copy of the game holding the file

// The variant's index is the PrefType.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

PrefType type_of(const Value& v) { return static_cast<PrefType>(v.index()); }

std::string float_text(float f) {
    std::array<char, 64> buf{};
    auto [end, ec] = float_to_chars(buf.data(), buf.data() + buf.size(), f);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::string("nan");
}

std::string value_text(const Value& v) {
    switch (type_of(v)) {
    case PrefType::Int: return std::to_string(std::get<int>(v));
    case PrefType::Float: return float_text(std::get<float>(v));
    case PrefType::String: return std::get<std::string>(v);
    }
    return {};
}

// How an attempt to open the file went.
enum class Outcome {
    ok,
    damaged,      // not a readable store: corrupt, or not SQLite at all
    foreign,      // a sound database, but another program's: never changed
    unavailable,  // cannot be opened or written as asked (permissions, missing folder, I/O)
    busy,         // another program holds it locked
};

enum class Access {
    read_write,
    read_only,  // nothing is written to the file, and nothing is made beside it but SQLite's index
                // of a log that is already there
};

struct Attempt {
    Outcome outcome = Outcome::ok;
    std::string reason;
    sqlite3* db = nullptr;
    ValueMap values;
    int unreadable_rows = 0;
    bool disk_full = false;  // it failed for want of room on the disk
};

int primary(int rc) { return rc & 0xff; }

Outcome classify(int rc) {
    switch (primary(rc)) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return Outcome::damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Outcome::busy;
    default: return Outcome::unavailable;
    }
}

std::string db_error(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Closes the handle and everything prepared on it.
void close_db(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepared() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a statement that yields at most one text row; the text lands in `out`.
int exec_text(sqlite3* db, const char* sql, std::string* out = nullptr) {
    Statement st(db, sql);
    if (st.prepared() != SQLITE_OK) return st.prepared();
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        if (out) {
            const unsigned char* t = sqlite3_column_text(st.get(), 0);
            *out = t ? reinterpret_cast<const char*>(t) : "";
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(st.get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec_int(sqlite3* db, const char* sql, int& out) {
    Statement st(db, sql);
    if (st.prepared() != SQLITE_OK) return st.prepared();
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int(st.get(), 0);
        rc = sqlite3_step(st.get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt failed(Attempt& a, int rc, const std::string& what) {
    Attempt out;
    out.outcome = classify(rc);
    out.reason = what + ": " + db_error(a.db, rc);
    out.disk_full = primary(rc) == SQLITE_FULL || (a.db && sqlite3_system_errno(a.db) == ENOSPC);
    close_db(a.db);
    a.db = nullptr;
    return out;
}

Attempt refusal(Outcome outcome, std::string reason) {
    Attempt out;
    out.outcome = outcome;
    out.reason = std::move(reason);
    return out;
}

Attempt give_up(Attempt& a, Outcome outcome, std::string reason) {
    close_db(a.db);
    a.db = nullptr;
    return refusal(outcome, std::move(reason));
}

// Our one table. `value` has no declared type so every value keeps the storage class it was
// bound with; `type` says which getter may read it.
const std::string kCreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA application_id = " +
    std::to_string(kApplicationId) +
    ";"
    "PRAGMA user_version = 1;";

bool has_our_layout(sqlite3* db) {
    Statement st(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    if (st.prepared() != SQLITE_OK) return false;
    std::string names;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.get(), 0);
        names += t ? reinterpret_cast<const char*>(t) : "";
        names += ',';
    }
    return names == "key,type,value,";
}

std::optional<Value> row_value(sqlite3_stmt* st) {
    const int type = sqlite3_column_int(st, 1);
    const int storage = sqlite3_column_type(st, 2);
    switch (type) {
    case static_cast<int>(PrefType::Int): {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return Value(static_cast<int>(v));
    }
    case static_cast<int>(PrefType::Float):
        // SQLite keeps a NaN as NULL.
        if (storage == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
        if (storage != SQLITE_FLOAT) return std::nullopt;
        return Value(static_cast<float>(sqlite3_column_double(st, 2)));
    case static_cast<int>(PrefType::String): {
        if (storage != SQLITE_TEXT) return std::nullopt;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        return Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 2))));
    }
    default: return std::nullopt;
    }
}

// "file:" address of a path, for opening with URI parameters.
std::string file_uri(const fs::path& file, std::string_view params) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::error_code ec;
    fs::path full = fs::absolute(file, ec);
    if (ec) full = file;
    std::string out = "file:";
    for (unsigned char c : full.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?" + std::string(params);
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// What is at the store's path, found without SQLite: its open() would wait forever on a FIFO and
// leave a "-journal" beside a device.
struct Look {
    enum Kind {
        absent,          // nothing there yet
        empty,           // a file of no bytes: a store that was never written
        not_a_file,      // a folder, FIFO, device or socket
        unreadable,      // a file this user may not read, or an I/O error
        not_a_database,  // bytes that are not SQLite's
        database,        // an SQLite file: ours or another program's
    };
    Kind kind = absent;
    bool ours = false;   // a database whose header carries our application id
    std::string reason;  // for not_a_file and unreadable
};

std::string kind_of_node(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

Look look_at(const fs::path& file) {
    Look look;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return look;  // the folder is made, or fails, later
        look.kind = Look::unreadable;
        look.reason = std::strerror(err);
        return look;
    }
    if (!S_ISREG(st.st_mode)) {
        look.kind = Look::not_a_file;
        look.reason = kind_of_node(st.st_mode);
        return look;
    }
    // Non-blocking, so a FIFO put in its place since the check above cannot hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        look.kind = Look::unreadable;
        look.reason = std::strerror(errno);
        return look;
    }
    std::array<unsigned char, 100> header{};
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        look.kind = Look::not_a_file;
        look.reason = kind_of_node(st.st_mode);
    } else if ((got = ::pread(fd, header.data(), header.size(), 0)) < 0) {
        look.kind = Look::unreadable;
        look.reason = std::strerror(errno);
    }
    ::close(fd);
    if (got < 0) return look;
    static constexpr char magic[] = "SQLite format 3";  // with its closing zero: 16 bytes
    if (got == 0) {
        look.kind = Look::empty;
    } else if (got < static_cast<ssize_t>(header.size()) || std::memcmp(header.data(), magic, sizeof magic) != 0) {
        look.kind = Look::not_a_database;
    } else {
        look.kind = Look::database;
        const std::uint32_t app_id = (std::uint32_t{header[68]} << 24) | (std::uint32_t{header[69]} << 16) |
            (std::uint32_t{header[70]} << 8) | std::uint32_t{header[71]};
        look.ours = app_id == static_cast<std::uint32_t>(kApplicationId);
    }
    return look;
}

// Opens the file, checks it is a sound store of ours (making the table in an empty one when
// writable) and reads every entry. Nothing is changed in a file until it is known to be ours.
Attempt attempt(const fs::path& file, Access access, const char* vfs, bool read_log = true) {
    Attempt a;
    int rc = SQLITE_OK;
    switch (access) {
    case Access::read_write:
        rc = sqlite3_open_v2(file.string().c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
        break;
    case Access::read_only: {
        // Commits still in the write-ahead log are read through SQLite's index of it, which
        // it keeps beside the log. Without a log the file is read as it stands, so nothing
        // is made beside it.
        std::error_code ec;
        const auto log_size = fs::file_size(with_suffix(file, "-wal"), ec);
        const bool immutable = !read_log || ec || log_size == 0;
        rc = sqlite3_open_v2(file_uri(file, immutable ? "immutable=1" : "mode=ro").c_str(), &a.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
        break;
    }
    }
    if (rc != SQLITE_OK) return failed(a, rc, "cannot open");
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, kBusyWaitMs);
    // SQLite falls back to reading a file it may not write.
    if (access == Access::read_write && sqlite3_db_readonly(a.db, "main") == 1)
        return give_up(a, Outcome::unavailable, "the file is read-only");

    int app_id = 0;
    int objects = 0;
    if ((rc = exec_int(a.db, "PRAGMA application_id", app_id)) != SQLITE_OK) return failed(a, rc, "cannot read");
    if ((rc = exec_int(a.db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK)
        return failed(a, rc, "cannot read");
    // An empty database with no mark is ours to make (a first start cut short); one that holds
    // anything, or carries another program's mark, is not.
    if (app_id != kApplicationId && (app_id != 0 || objects != 0))
        return give_up(a, Outcome::foreign, "it is another program's database");

    if (access == Access::read_write) {
        std::string mode;
        if ((rc = exec_text(a.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(a, rc, "cannot open");
        if (mode != "wal") return give_up(a, Outcome::unavailable, "cannot keep a write-ahead journal beside it");
        if ((rc = exec_text(a.db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return failed(a, rc, "cannot set up");
    }

    // The full check: the quick one passes rows out of key order and broken constraints, which
    // later writes into the file would only spread.
    std::string check;
    if ((rc = exec_text(a.db, "PRAGMA integrity_check", &check)) != SQLITE_OK) return failed(a, rc, "cannot read");
    if (check != "ok") return give_up(a, Outcome::damaged, "integrity check failed: " + check);

    if (app_id == kApplicationId) {
        if (!has_our_layout(a.db)) return give_up(a, Outcome::damaged, "its table has an unexpected layout");
    } else if (access != Access::read_write) {
        return a;  // an empty database: nothing saved yet
    } else {
        if ((rc = sqlite3_exec(a.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failed(a, rc, "cannot write");
        rc = sqlite3_exec(a.db, kCreateSchema.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(a.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(a, rc, "cannot write");
    }

    Statement st(a.db, "SELECT key, type, value FROM prefs");
    if (st.prepared() != SQLITE_OK) return failed(a, st.prepared(), "cannot read");
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::string name(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
        if (auto v = row_value(st.get()))
            a.values.insert_or_assign(std::move(name), std::move(*v));
        else
            ++a.unreadable_rows;
    }
    if (rc != SQLITE_DONE) return failed(a, rc, "cannot read");
    return a;
}

// Reads the file without writing to it. Where SQLite cannot keep its index of the log (a
// read-only folder that lacks it), the file is read as it stands and `log_unread` is set.
Attempt read_only_attempt(const fs::path& file, bool& log_unread) {
    log_unread = false;
    Attempt a = attempt(file, Access::read_only, nullptr);
    if (a.outcome == Outcome::unavailable) {
        std::error_code ec;
        if (fs::file_size(with_suffix(file, "-wal"), ec) > 0 && !ec) {
            Attempt as_it_stands = attempt(file, Access::read_only, nullptr, false);
            if (as_it_stands.outcome == Outcome::ok) {
                log_unread = true;
                return as_it_stands;
            }
        }
    }
    return a;
}

constexpr std::array<std::string_view, 3> kSideFiles{"-wal", "-shm", "-journal"};

// Renames the file and its journals to "<file>.corrupt-<unix time>[-n]"; never deletes anything.
// Returns the new name, or an empty path and the reason when the main file could not be moved.
fs::path move_aside(const fs::path& file, std::string& error) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        std::string suffix = ".corrupt-" + std::to_string(now);
        if (n > 1) suffix.append("-").append(std::to_string(n));
        aside = with_suffix(file, suffix);
        bool taken = fs::exists(fs::symlink_status(aside, ec));
        for (auto side : kSideFiles) taken = taken || fs::exists(fs::symlink_status(with_suffix(aside, side), ec));
        if (!taken) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (auto side : kSideFiles) {
        const fs::path from = with_suffix(file, side);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, with_suffix(aside, side), ec);
        if (ec) {
            // A stale journal beside a fresh file would be replayed into it: stop here.
            error = "could not move " + from.filename().string() + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

// A change waiting to reach the file. The relative ones are worked out against the value the
// file holds, inside the transaction that saves them, so whatever another writer saved in the
// meantime is added to rather than overwritten.
struct Op {
    enum class Kind {
        set,       // the value in `value`
        remove,    // the key goes
        add,       // an int plus `delta`, saturating at the int range
        at_least,  // an int raised to `value` if it is lower
    };
    Kind kind = Kind::set;
    Value value;
    long long delta = 0;

    bool absolute() const { return kind == Kind::set || kind == Kind::remove; }
};

constexpr long long kMaxHeldDelta = 1LL << 40;  // what `add` may add: far past any int sum, far from overflow

int saturate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An absent int, or a value of another type, counts as 0 for `add` and as absent for `at_least`.
std::optional<Value> applied(const Op& op, std::optional<Value> current) {
    const int* now = current ? std::get_if<int>(&*current) : nullptr;
    switch (op.kind) {
    case Op::Kind::set: return op.value;
    case Op::Kind::remove: return std::nullopt;
    case Op::Kind::add: return Value(saturate((now ? *now : 0LL) + op.delta));
    case Op::Kind::at_least: {
        const int floor = std::get<int>(op.value);
        return Value(now && *now > floor ? *now : floor);
    }
    }
    return current;
}

PrefStore::SaveTrouble::Cause cause_of(sqlite3* db, int rc) {
    if (primary(rc) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC)
        return PrefStore::SaveTrouble::Cause::disk_full;
    if (primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED) return PrefStore::SaveTrouble::Cause::locked;
    return PrefStore::SaveTrouble::Cause::other;
}

// A held change as a line of the file kept beside the store: "KEY add DELTA", "KEY at_least N",
// "KEY set TYPE VALUE" or "KEY remove". Balances are held as what is added, never as a total.
std::string held_line(const std::string& key, const Op& op) {
    std::string line = escape_word(key);
    switch (op.kind) {
    case Op::Kind::add: return line + " add " + std::to_string(op.delta);
    case Op::Kind::at_least: return line + " at_least " + std::to_string(std::get<int>(op.value));
    case Op::Kind::remove: return line + " remove";
    case Op::Kind::set:
        return line + " set " + std::string(pref_type_name(type_of(op.value))) + " " +
            escape_word(value_text(op.value));
    }
    return line;
}

template <class T>
bool parse_number(std::string_view text, T& out) {
    auto [end, ec] = number_from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

std::optional<std::pair<std::string, Op>> parse_held_line(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t sp = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, sp - at));
        at = sp + 1;
    }
    if (words.size() < 2) return std::nullopt;
    auto key = unescape_word(words[0]);
    if (!key) return std::nullopt;
    Op op;
    const std::string_view kind = words[1];
    if (kind == "add" && words.size() == 3) {
        op.kind = Op::Kind::add;
        if (!parse_number(words[2], op.delta)) return std::nullopt;
        // Past any int sum, far from overflow: the sum saturates at the int range all the same.
        op.delta = std::clamp(op.delta, -kMaxHeldDelta, kMaxHeldDelta);
    } else if (kind == "at_least" && words.size() == 3) {
        op.kind = Op::Kind::at_least;
        int floor = 0;
        if (!parse_number(words[2], floor)) return std::nullopt;
        op.value = floor;
    } else if (kind == "remove" && words.size() == 2) {
        op.kind = Op::Kind::remove;
    } else if (kind == "set" && words.size() == 4) {
        op.kind = Op::Kind::set;
        auto text = unescape_word(words[3]);
        if (!text) return std::nullopt;
        if (words[2] == "int") {
            int v = 0;
            if (!parse_number(std::string_view(*text), v)) return std::nullopt;
            op.value = v;
        } else if (words[2] == "float") {
            float v = 0.0f;
            if (*text == "nan" || *text == "-nan")
                v = std::numeric_limits<float>::quiet_NaN();
            else if (!parse_number(std::string_view(*text), v))
                return std::nullopt;
            op.value = v;
        } else if (words[2] == "string") {
            op.value = std::move(*text);
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return std::pair{std::move(*key), std::move(op)};
}

// Every set of changes kept beside the store at a close that has been saved: the one table
// beside the values, made the first time it is needed. Each id stays, so a copy of an older set
// put back beside the store is known as saved too (a few bytes for each close under a lock).
constexpr const char* kHeldSavedSchema =
    "CREATE TABLE IF NOT EXISTS held_saved(id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;";

constexpr int kCloseWaitMs = 250;         // how long the last save at close may wait for a lock
constexpr int kWalCheckpointPages = 4;    // the journal is folded back once it holds this many pages
constexpr int kWalSizeLimit = 64 * 1024;  // bytes a reset journal is cut back to

}  // namespace

struct PrefStore::Impl {
    LogFn log;
    fs::path file;
    StoreFile state = StoreFile::none;
    OpenProblem problem = OpenProblem::none;
    std::unique_ptr<FaultVfs> vfs;  // outlives db: closed in ~Impl before members go
    CopyLock copy_lock;             // held for as long as the file is
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    using Pending = std::map<std::string, std::vector<Op>, std::less<>>;
    ValueMap values;
    // Per key, in order, the changes not on the file yet. All of them are saved in one
    // transaction, so the writes of a transaction() stay one unit however often they are retried.
    Pending pending;
    SaveWatch save_watch;
    std::optional<SaveTrouble> trouble;  // while saves are refused (logged once a spell)
    int spells = 0;
    bool other_copy = false;
    // The file could not be opened for writing for want of room: it is opened again once there is.
    bool reopen = false;
    const char* reopen_vfs = nullptr;

    struct Undo {
        std::string key;
        std::optional<Value> before;
    };
    int txn_depth = 0;
    std::vector<Undo> undo;

    // Changes from the file kept beside the store at the last close, pending until they land;
    // the id they were kept under, written in the same transaction, makes them land once only.
    std::string held_id;

    ~Impl() {
        if ((db || reopen) && !pending.empty()) {
            // A lock held for a moment is waited out; a longer one does not keep the game from closing.
            if (db) sqlite3_busy_timeout(db, kCloseWaitMs);
            if (!save_pending()) keep_beside();
        }
        detach();
    }

    // What the file would not take at the close is kept beside it, for the next launch to save.
    void keep_beside() noexcept {
        try {
            held_file::Contents held;
            held.id = held_file::new_id();
            std::string keys;
            for (const auto& [key, ops] : pending) {
                for (const Op& op : ops) held.lines.push_back(held_line(key, op));
                keys += (keys.empty() ? "" : ", ") + key;
            }
            const std::string why = trouble ? trouble->reason : std::string("refused");
            std::string error;
            if (held_file::write(file, held, error)) {
                say("preferences: " + file.string() + " would not take the last changes (" + why + "); " + keys +
                    " are kept in " + held_file::path_for(file).filename().string() + " and saved at the next start");
            } else {
                say("preferences: closing with changes that could not be saved to " + file.string() + " (" + why +
                    ") nor kept beside it (" + error + "); lost: " + keys);
            }
        } catch (...) {
            say("preferences: closing with changes that could not be saved to " + file.string());
        }
    }

    // Queues the changes kept beside the store at the last close, all or none, unless the store
    // says it has them already. They land with the next save, as one unit.
    void take_held() {
        held_file::Contents held;
        std::string why;
        const fs::path held_path = held_file::path_for(file);
        const std::string held_name = held_path.filename().string();
        switch (held_file::read(file, held, why)) {
        case held_file::ReadResult::absent: return;
        case held_file::ReadResult::ok: break;
        case held_file::ReadResult::torn:
        case held_file::ReadResult::other_store: {
            const fs::path aside = held_file::set_aside(file);
            say("preferences: " + held_name + " beside " + file.string() + " is ignored (" + why + ")" +
                (aside.empty() ? std::string() : "; it is kept as " + aside.filename().string()));
            return;
        }
        }
        std::vector<std::pair<std::string, Op>> ops;
        for (const std::string& line : held.lines) {
            auto parsed = parse_held_line(line);
            if (!parsed) {
                const fs::path aside = held_file::set_aside(file);
                say("preferences: " + held_name + " beside " + file.string() +
                    " is ignored (a change in it cannot be read)" +
                    (aside.empty() ? std::string() : "; it is kept as " + aside.filename().string()));
                return;
            }
            ops.push_back(std::move(*parsed));
        }
        if (held_saved(held.id)) {
            held_file::remove(file);
            say("preferences: the changes in " + held_name + " were saved already; it is removed");
            return;
        }
        ++txn_depth;
        for (auto& [key, op] : ops) change(key, std::move(op));
        --txn_depth;
        undo.clear();
        held_id = held.id;
    }

    // True when the set of held changes `id` is on the file.
    bool held_saved(const std::string& id) {
        Statement st(db, "SELECT 1 FROM held_saved WHERE id = ?1");
        if (st.prepared() != SQLITE_OK) return false;  // no set was ever saved
        sqlite3_bind_text(st.get(), 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
        return sqlite3_step(st.get()) == SQLITE_ROW;
    }

    int mark_held_saved() {
        int rc = sqlite3_exec(db, kHeldSavedSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        Statement st(db, "INSERT OR IGNORE INTO held_saved(id) VALUES(?1)");
        if (st.prepared() != SQLITE_OK) return st.prepared();
        sqlite3_bind_text(st.get(), 1, held_id.data(), static_cast<int>(held_id.size()), SQLITE_STATIC);
        rc = sqlite3_step(st.get());
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Lets go of the file (statements and handle).
    void detach() {
        for (sqlite3_stmt** st : {&put, &del, &get, &begin, &commit, &rollback}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        close_db(db);
        db = nullptr;
    }

    void say(const std::string& line) const noexcept {
        try {
            if (log) log(line);
        } catch (...) {
            // a failing logger must not take the store down with it
        }
    }

    // Takes over an opened file; false (and the handle closed) if the statements cannot be made.
    bool adopt(Attempt& a) {
        db = a.db;
        a.db = nullptr;
        values = std::move(a.values);
        const std::pair<const char*, sqlite3_stmt**> sql[] = {
            {"INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &put},
            {"DELETE FROM prefs WHERE key = ?1", &del},
            {"SELECT key, type, value FROM prefs WHERE key = ?1", &get},
            {"BEGIN IMMEDIATE", &begin},
            {"COMMIT", &commit},
            {"ROLLBACK", &rollback},
        };
        for (auto [text, stmt] : sql) {
            if (sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
                detach();
                return false;
            }
        }
        // The journal stays a few pages long, so saving goes on where the disk has little room,
        // and a save never waits on a lock: a refused one is held and tried again.
        sqlite3_wal_autocheckpoint(db, kWalCheckpointPages);
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit);
        exec_text(db, limit.c_str());
        sqlite3_busy_timeout(db, 0);
        return true;
    }

    static int run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    int write_row(const std::string& key, const std::optional<Value>& value) {
        sqlite3_stmt* st = value ? put : del;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            const Value& v = *value;
            sqlite3_bind_int(st, 2, static_cast<int>(type_of(v)));
            switch (type_of(v)) {
            case PrefType::Int: sqlite3_bind_int(st, 3, std::get<int>(v)); break;
            case PrefType::Float: sqlite3_bind_double(st, 3, static_cast<double>(std::get<float>(v))); break;
            case PrefType::String: {
                const std::string& s = std::get<std::string>(v);
                sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        return run(st);
    }

    // The value the file holds for `key` (a row of a kind no getter reads counts as absent).
    int read_row(const std::string& key, std::optional<Value>& out) {
        out.reset();
        sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) out = row_value(get);
        sqlite3_reset(get);
        sqlite3_clear_bindings(get);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Saves every pending change in one SQLite transaction, the relative ones against the stored
    // values. False when the file refused it: then nothing of it is on the file, and all of it
    // stays pending.
    bool save_pending() {
        if ((!db && !reopen) || pending.empty()) return true;
        if (!db && !reopen_file()) return false;
        std::vector<std::pair<const std::string*, std::optional<Value>>> rows;
        rows.reserve(pending.size());
        int rc = run(begin);
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
            std::optional<Value> v;
            if (!it->second.front().absolute()) rc = read_row(it->first, v);
            for (const Op& op : it->second) v = applied(op, std::move(v));
            rows.emplace_back(&it->first, std::move(v));
        }
        if (rc == SQLITE_OK) {
            tell_save(SaveStage::starting, &rows);
            for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it)
                rc = write_row(*it->first, it->second);
            if (rc == SQLITE_OK && !held_id.empty()) rc = mark_held_saved();
            if (rc == SQLITE_OK) rc = run(commit);
        } else {
            tell_save(SaveStage::starting, nullptr);
        }
        if (rc != SQLITE_OK) {
            const std::string why = db_error(db, rc);
            const SaveTrouble::Cause cause = cause_of(db, rc);
            if (!sqlite3_get_autocommit(db)) run(rollback);
            tell_save(SaveStage::refused);
            if (!trouble) {
                trouble = SaveTrouble{cause, why, ++spells};
                say("preferences: cannot save to " + file.string() + " (" +
                    (cause == SaveTrouble::Cause::disk_full ? "the disk is full: " : "") + why +
                    "); changes are kept in memory and saved once writing works again");
            }
            return false;
        }
        for (auto& [key, v] : rows) {
            if (v)
                values.insert_or_assign(*key, std::move(*v));
            else
                values.erase(*key);
        }
        pending.clear();
        tell_save(SaveStage::landed);
        if (!held_id.empty()) {
            held_id.clear();
            held_file::remove(file);
            say("preferences: the changes kept beside " + file.string() + " at the last close are saved");
        }
        if (trouble) {
            trouble.reset();
            say("preferences: saving to " + file.string() + " works again; held changes are saved");
        }
        return true;
    }

    // `rows`: what is being written; without them, the values in memory of the pending keys.
    void tell_save(
        SaveStage stage,
        const std::vector<std::pair<const std::string*, std::optional<Value>>>* rows = nullptr) const noexcept {
        if (!save_watch) return;
        try {
            std::vector<SavedKey> keys;
            auto add = [&](const std::string& key, const Value* v) {
                if (v)
                    keys.push_back({{key, type_of(*v), value_text(*v)}, false});
                else
                    keys.push_back({{key, PrefType::Int, {}}, true});
            };
            if (stage == SaveStage::starting && rows) {
                for (const auto& [key, v] : *rows) add(*key, v ? &*v : nullptr);
            } else if (stage == SaveStage::starting) {
                for (const auto& [key, ops] : pending) {
                    auto it = values.find(key);
                    add(key, it == values.end() ? nullptr : &it->second);
                }
            }
            save_watch(stage, keys);
        } catch (...) {
            // a failing watcher must not stop the save
        }
    }

    // Opens the file for writing again; what it holds, with the changes made meanwhile on top,
    // is then what memory holds.
    bool reopen_file() {
        Attempt a = attempt(file, Access::read_write, reopen_vfs);
        if (a.outcome != Outcome::ok || !adopt(a)) return false;
        reopen = false;
        for (const auto& [key, ops] : pending) {
            auto it = values.find(key);
            std::optional<Value> v = it == values.end() ? std::nullopt : std::optional<Value>(it->second);
            for (const Op& op : ops) v = applied(op, std::move(v));
            if (v)
                values.insert_or_assign(key, std::move(*v));
            else
                values.erase(key);
        }
        take_held();
        return true;
    }

    // Applies `op` in memory at once and queues it for the file.
    void change(std::string_view key, Op op) {
        auto it = values.find(key);
        std::optional<Value> before = it == values.end() ? std::nullopt : std::optional<Value>(it->second);
        if (txn_depth > 0) undo.push_back({std::string(key), before});
        std::optional<Value> after = applied(op, before);
        if (after)
            values.insert_or_assign(std::string(key), *after);
        else if (it != values.end())
            values.erase(it);
        if (!db && !reopen) return;
        std::vector<Op>& ops = pending.try_emplace(std::string(key)).first->second;
        if (op.absolute() || (!ops.empty() && ops.front().absolute())) {
            // What memory now holds replaces whatever the file has.
            ops.clear();
            ops.push_back(after ? Op{Op::Kind::set, *after, 0} : Op{Op::Kind::remove, {}, 0});
        } else if (op.kind == Op::Kind::add && !ops.empty() && ops.back().kind == Op::Kind::add) {
            ops.back().delta = std::clamp(ops.back().delta + op.delta, -kMaxHeldDelta, kMaxHeldDelta);
        } else {
            ops.push_back(std::move(op));
        }
        if (txn_depth == 0) save_pending();
    }

    void roll_back(Pending pending_before) {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            if (it->before)
                values.insert_or_assign(it->key, std::move(*it->before));
            else
                values.erase(it->key);
        }
        undo.clear();
        pending = std::move(pending_before);
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }
};

PrefStore::PrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::in_memory(LogFn log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, LogFn log) {
    return open(file, std::move(log), OpenOptions{});
}

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file, LogFn log, OpenOptions options) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    Impl& s = *impl;
    const std::string name = file.string();
    const std::string memory_only = "; settings are kept in memory only this run";
    auto wrong_kind = [&](const Attempt& a) {
        if (a.unreadable_rows > 0)
            s.say("preferences: " + std::to_string(a.unreadable_rows) + " entries in " + name +
                  " hold values of the wrong kind and read as defaults");
    };
    auto memory = [&](StoreFile state, OpenProblem problem, const std::string& line, ValueMap values = {}) {
        if (!line.empty()) s.say(line);
        s.file.clear();
        s.state = state;
        s.problem = problem;
        s.values = std::move(values);
        return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
    };
    // Values read from a file that is not written this run.
    auto read_only = [&](Attempt& a, const std::string& line, OpenProblem problem = OpenProblem::read_only) {
        close_db(a.db);
        a.db = nullptr;
        wrong_kind(a);
        return memory(StoreFile::read_only, problem, line, std::move(a.values));
    };
    // The file is not used, and not touched: the reason why is the one line logged.
    auto left_alone = [&](const Attempt& a) {
        const std::string left = "; it is left as it is" + memory_only;
        switch (a.outcome) {
        case Outcome::foreign:
            return memory(StoreFile::unusable, OpenProblem::foreign,
                          "preferences: " + name + " is another program's database" + left);
        case Outcome::busy:
            return memory(StoreFile::unusable, OpenProblem::locked,
                          "preferences: " + name + " is in use by another program (" + a.reason + ")" + left);
        case Outcome::damaged:
            return memory(StoreFile::unusable, OpenProblem::damaged,
                          "preferences: " + name + " is unreadable (" + a.reason + ")" + left);
        case Outcome::ok:
        case Outcome::unavailable: break;
        }
        return memory(StoreFile::unusable, OpenProblem::cannot_read,
                      "preferences: cannot read " + name + " (" + a.reason + ")" + left);
    };
    auto newest_unread = [&](bool log_unread) {
        return log_unread ? std::string(", except its newest saves: the log beside it cannot be read here") : "";
    };

    try {
        if (file.empty()) return memory(StoreFile::none, OpenProblem::none, "preferences: no file given" + memory_only);
        const Look look = look_at(file);
        switch (look.kind) {
        case Look::not_a_file:
            return memory(
                StoreFile::not_a_file, OpenProblem::not_a_file,
                "preferences: " + name + " is " + look.reason + ", not a file; it is left alone" + memory_only);
        case Look::unreadable: return left_alone(refusal(Outcome::unavailable, look.reason));
        case Look::absent:
        case Look::empty:
        case Look::not_a_database:
        case Look::database: break;
        }

        if (options.read_only) {
            if (look.kind == Look::absent || look.kind == Look::empty)
                return memory(StoreFile::none, OpenProblem::none, {});
            if (look.kind == Look::not_a_database)
                return left_alone(refusal(Outcome::damaged, "it is not an SQLite file"));
            bool log_unread = false;
            Attempt ro = read_only_attempt(file, log_unread);
            if (ro.outcome != Outcome::ok) return left_alone(ro);
            std::error_code ec;
            if (fs::exists(fs::symlink_status(held_file::path_for(file), ec)))
                s.say("preferences: the changes kept in " + held_file::path_for(file).filename().string() +
                      " at the game's last close are not shown here; the game's next start saves them");
            return read_only(ro, log_unread ? "preferences: " + name + " is read" + newest_unread(true) : "",
                             OpenProblem::none);  // only looking, as asked
        }

        const char* vfs_name = nullptr;
        if (options.faults) {
            s.vfs = std::make_unique<FaultVfs>(options.faults);
            if (!s.vfs->ok())
                return memory(StoreFile::unusable, OpenProblem::other,
                              "preferences: cannot set up write faults" + memory_only);
            vfs_name = s.vfs->name();
        }
        std::error_code ec;
        if (look.kind == Look::absent && file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
            fs::create_directories(file.parent_path(), ec);
            if (ec)
                return memory(StoreFile::unusable, OpenProblem::cannot_make,
                              "preferences: cannot create folder " + file.parent_path().string() + " (" + ec.message() +
                                  ")" + memory_only);
        }

        // One copy of the game on a store at a time: another copy's saves would interleave with ours.
        if (!fs::exists(file, ec) || fs::is_regular_file(file, ec)) {
            CopyLock::Result taken = CopyLock::Result::unavailable;
            std::string holder;
            s.copy_lock = CopyLock::take(
                file, options.other_copy == OtherCopy::wait,
                [&](const std::string& who) {
                    s.say("preferences: " + name + " is in use by " + who + "; waiting for it to close");
                },
                taken, holder);
            if (taken == CopyLock::Result::held_elsewhere) {
                s.other_copy = true;
                return memory(StoreFile::unusable, OpenProblem::other_copy,
                              "preferences: " + name + " is in use by " + holder + memory_only);
            }
            if (taken == CopyLock::Result::unusable) {
                // Without its lock the store may be another copy's too: read, never written.
                const std::string line = "preferences: the lock file " + CopyLock::path_for(file).filename().string() +
                    " beside " + name + " cannot be used (" + holder + "); the store is not written this run";
                if (look.kind != Look::database)
                    return memory(StoreFile::unusable, OpenProblem::other, line + memory_only);
                bool log_unread = false;
                Attempt ro = read_only_attempt(file, log_unread);
                if (ro.outcome != Outcome::ok)
                    return memory(StoreFile::unusable, OpenProblem::other, line + memory_only);
                return read_only(ro,
                                 line + ": its saved values are loaded" + newest_unread(log_unread) +
                                     ", and changes are kept in memory only",
                                 OpenProblem::other);
            }
        }

        auto finish = [&](Attempt& a, const std::string& line) {
            s.file = file;
            s.state = StoreFile::in_use;
            if (!s.adopt(a))
                return memory(StoreFile::unusable, OpenProblem::other,
                              "preferences: cannot prepare " + name + memory_only);
            if (!line.empty()) s.say(line);
            wrong_kind(a);
            s.take_held();
            if (!s.held_id.empty()) s.save_pending();
            return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
        };
        // Only for a file whose content is damaged: it is kept under another name, never deleted.
        auto start_over = [&](const std::string& problem) {
            std::string error;
            const fs::path aside = move_aside(file, error);
            if (aside.empty())
                return memory(StoreFile::unusable, OpenProblem::damaged,
                              "preferences: " + name + " " + problem + " and could not be moved aside (" + error + ")" +
                                  memory_only);
            Attempt fresh = attempt(file, Access::read_write, vfs_name);
            const std::string moved =
                "preferences: " + name + " " + problem + "; moved aside to " + aside.filename().string();
            if (fresh.outcome != Outcome::ok)
                return memory(StoreFile::unusable, OpenProblem::damaged,
                              moved + ", but a new store cannot be made (" + fresh.reason + ")" + memory_only);
            return finish(fresh, moved + ", starting from defaults");
        };

        if (look.kind == Look::not_a_database) return start_over("is unreadable (it is not an SQLite file)");
        if (look.kind == Look::database && !look.ours) {
            // Only SQLite can tell an empty database, or ours with its first save still in the log,
            // from another program's; it is asked without a write.
            bool log_unread = false;
            Attempt peek = read_only_attempt(file, log_unread);
            close_db(peek.db);
            peek.db = nullptr;
            if (peek.outcome == Outcome::damaged) return start_over("is unreadable (" + peek.reason + ")");
            if (peek.outcome != Outcome::ok) return left_alone(peek);
        }

        Attempt a = attempt(file, Access::read_write, vfs_name);
        switch (a.outcome) {
        case Outcome::ok: return finish(a, {});
        case Outcome::damaged: return start_over("is unreadable (" + a.reason + ")");
        case Outcome::foreign:
        case Outcome::busy: return left_alone(a);
        case Outcome::unavailable: break;
        }
        if (look.kind == Look::absent)
            return memory(StoreFile::unusable, OpenProblem::cannot_make,
                          "preferences: cannot create " + name + " (" + a.reason + ")" + memory_only);
        // It exists but cannot be written: keep what it holds, read without a write.
        bool log_unread = false;
        Attempt ro = read_only_attempt(file, log_unread);
        switch (ro.outcome) {
        case Outcome::ok:
            if (a.disk_full) {
                // No room for the journal: play on from what the file holds, keep every
                // change, and open the file for writing again once there is room.
                close_db(ro.db);
                ro.db = nullptr;
                wrong_kind(ro);
                s.say("preferences: cannot write " + name + ": the disk is full (" + a.reason +
                      "); its saved values are loaded, and changes are kept and saved once there is room");
                s.file = file;
                s.state = StoreFile::in_use;
                s.values = std::move(ro.values);
                s.reopen = true;
                s.reopen_vfs = vfs_name;
                s.trouble = SaveTrouble{SaveTrouble::Cause::disk_full, a.reason, ++s.spells};
                return std::unique_ptr<PrefStore>(new PrefStore(std::move(impl)));
            }
            return read_only(ro,
                             "preferences: cannot write " + name + " (" + a.reason + "); its saved values are loaded" +
                                 newest_unread(log_unread) + ", and changes are kept in memory only this run");
        case Outcome::damaged: return start_over("is unreadable (" + ro.reason + ")");
        case Outcome::foreign:
        case Outcome::busy:
        case Outcome::unavailable: break;
        }
        return left_alone(ro);
    } catch (const std::exception& e) {
        if (!impl) return nullptr;  // unreachable: nothing throws once the store is handed out
        s.detach();
        s.pending.clear();
        return memory(StoreFile::unusable, OpenProblem::other, std::string("preferences: ") + e.what() + memory_only);
    }
}

fs::path PrefStore::default_path(std::string* note) {
    const fs::path leaf = fs::path("new-quendral-airport") / "prefs.db";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / leaf;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / leaf;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    const fs::path file = ec ? fs::path("prefs.db") : here / "prefs.db";
    if (note)
        *note = "preferences: neither XDG_DATA_HOME nor HOME is set, so the store is " + file.string() +
            " (choose another with --prefs FILE)";
    return file;
}

std::string PrefStore::not_a_file(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return kind_of_node(st.st_mode);
}

int PrefStore::get_int(std::string_view key, int def) const {
    const int* v = impl_->find<int>(key);
    return v ? *v : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
    const float* v = impl_->find<float>(key);
    return v ? *v : def;
}

std::string PrefStore::get_string(std::string_view key, std::string def) const {
    const std::string* v = impl_->find<std::string>(key);
    return v ? *v : std::move(def);
}

bool PrefStore::has_key(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void PrefStore::set_int(std::string_view key, int value) { impl_->change(key, Op{Op::Kind::set, Value(value), 0}); }
void PrefStore::set_float(std::string_view key, float value) { impl_->change(key, Op{Op::Kind::set, Value(value), 0}); }
void PrefStore::set_string(std::string_view key, std::string_view value) {
    impl_->change(key, Op{Op::Kind::set, Value(std::string(value)), 0});
}
void PrefStore::unset(std::string_view key) { impl_->change(key, Op{Op::Kind::remove, {}, 0}); }

int PrefStore::add_int(std::string_view key, long long delta) {
    impl_->change(key, Op{Op::Kind::add, {}, delta});
    return get_int(key);
}

int PrefStore::raise_int(std::string_view key, int at_least) {
    impl_->change(key, Op{Op::Kind::at_least, Value(at_least), 0});
    return get_int(key);
}

void PrefStore::flush() {
    Impl& s = *impl_;
    if ((!s.db && !s.reopen) || s.txn_depth > 0) return;
    if (s.save_pending() && s.db) sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool PrefStore::retry() {
    Impl& s = *impl_;
    if (s.txn_depth > 0) return false;
    return s.save_pending();
}

bool PrefStore::transaction(const std::function<void()>& writes) {
    Impl& s = *impl_;
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    };
    if (s.txn_depth > 0) {
        Depth inner(s.txn_depth);
        writes();
        return true;  // the outermost call tells whether it all landed
    }
    auto pending_before = s.pending;
    s.undo.clear();
    try {
        Depth outer(s.txn_depth);
        writes();
    } catch (...) {
        s.roll_back(std::move(pending_before));
        throw;
    }
    s.undo.clear();
    return s.save_pending();
}

std::vector<PrefStore::Entry> PrefStore::entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, v] : impl_->values) out.push_back({key, type_of(v), value_text(v)});
    return out;
}

void PrefStore::each_entry(const std::function<void(std::string_view, PrefType, std::string_view)>& visit) const {
    for (const auto& [key, v] : impl_->values) {
        // The text value_text() gives, written into the stack (an int or a float is short).
        std::array<char, 64> buf{};
        std::string_view text;
        switch (type_of(v)) {
        case PrefType::Int: {
            auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::get<int>(v));
            text = std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data()));
            break;
        }
        case PrefType::Float: {
            auto [end, ec] = float_to_chars(buf.data(), buf.data() + buf.size(), std::get<float>(v));
            text = ec == std::errc{} ? std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())) : "nan";
            break;
        }
        case PrefType::String: text = std::get<std::string>(v); break;
        }
        visit(key, type_of(v), text);
    }
}

void PrefStore::set_save_watch(SaveWatch watch) { impl_->save_watch = std::move(watch); }

bool PrefStore::saved() const { return impl_->db && impl_->pending.empty(); }

bool PrefStore::holds_unsaved() const { return (impl_->db || impl_->reopen) && !impl_->pending.empty(); }

std::optional<PrefStore::SaveTrouble> PrefStore::save_trouble() const { return impl_->trouble; }

bool PrefStore::in_use_by_other_copy() const { return impl_->other_copy; }

const fs::path& PrefStore::file() const { return impl_->file; }

StoreFile PrefStore::file_state() const { return impl_->state; }

OpenProblem PrefStore::open_problem() const { return impl_->problem; }

}  // namespace nq
