#pragma once
// `quendral prefs ...`: lists, reads and edits the preference store from the command line.
#include "platform/store/pref_store.h"

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace nq {

// `args` are the words after "prefs":
//   list                                        every entry as "KEY TYPE VALUE", sorted by key, with
//                                               control characters shown as \n, \t, \xNN (and \ as \\)
//   get KEY                                     the value; status 1 when the key is absent
//   set [--any-key] KEY int|float|string VALUE  status 2 for a malformed or out-of-range value, a
//                                               type other than the known key's own, or a key the
//                                               game does not know (unless --any-key)
//   unset KEY
// `known` are the game's keys with their types. Wrong usage gives status 2 and a usage message
// on `err`; a change that could not be saved to the file gives status 1.
int run_prefs_cli(const std::vector<std::string>& args, PrefStore& store, std::span<const PrefKey> known,
                  std::ostream& out, std::ostream& err);

// The same on the store at `file`, opened as the command needs it: list and get write nothing
// (no file, folder or journal is made). A path that is not a regular file gives status 2, a file
// that cannot be read as the store status 1; the store's own line on `err` says why.
int run_prefs_cli(const std::vector<std::string>& args, const std::filesystem::path& file,
                  std::span<const PrefKey> known, std::ostream& out, std::ostream& err);

// Text with control characters and backslashes escaped, for one line of a listing.
std::string escaped(std::string_view text);

}  // namespace nq
