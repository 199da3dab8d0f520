#pragma once
// `quendral prefs ...`: lists, reads and edits the preference store from the command line.
#include "platform/store/pref_store.h"

#include <ostream>
#include <string>
#include <vector>

namespace nq {

// `args` are the words after "prefs":
//   list                              every entry as "KEY TYPE VALUE", sorted by key
//   get KEY                           the value; status 1 when the key is absent
//   set KEY int|float|string VALUE    status 2 for a malformed or out-of-range value
//   unset KEY
// Wrong usage gives status 2 and a usage message on `err`; a change that could not be saved
// to the file gives status 1.
int run_prefs_cli(const std::vector<std::string>& args, PrefStore& store, std::ostream& out, std::ostream& err);

}  // namespace nq
