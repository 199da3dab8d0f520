#pragma once
// Private to the store backend. Changes the store could not save before the game closed (another
// program held it locked) are kept beside it in "<store>-held" until the next launch saves them.
// The file is written whole or not at all (a temporary file, synced, then renamed into place),
// names the store it belongs to, and ends with a checksum of its lines, so a torn file or one
// left by another store is told apart and never half applied.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nq::held_file {

// The store's file as the system knows it: a file put in its place is another store.
struct StoreId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool operator==(const StoreId&) const = default;
};
std::optional<StoreId> store_id(const std::filesystem::path& store);

std::filesystem::path path_for(const std::filesystem::path& store);

struct Contents {
    std::string id;                  // names this set of changes, so it is saved once only
    std::vector<std::string> lines;  // one change a line, no line breaks within
};

// Writes `contents` for `store` kill-safely; false, with the reason, when it could not be.
bool write(const std::filesystem::path& store, const Contents& contents, std::string& error);

enum class ReadResult {
    absent,  // nothing held
    ok,
    torn,         // cut short or damaged
    other_store,  // written for another file at the store's path
};
// Reads what is held for `store`; `why` says what is wrong with a file that is not `ok`. A
// temporary file left by a write cut short is removed first: it never held anything.
ReadResult read(const std::filesystem::path& store, Contents& out, std::string& why);

// The held changes have been saved: the file goes.
void remove(const std::filesystem::path& store);
// A file that cannot be applied is kept under "<store>-held.ignored" (the last one ignored), out
// of the way of the next close; the new name is returned, or an empty path when it cannot move.
std::filesystem::path set_aside(const std::filesystem::path& store);

// A fresh id for a set of changes.
std::string new_id();

}  // namespace nq::held_file
