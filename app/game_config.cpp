#include "game_config.h"

#include "build_id.h"
#include "program_log.h"

#include <cstdio>

namespace nq {

std::filesystem::path prefs_file(const Options& o) {
    if (!o.prefs.empty()) return o.prefs;
    std::string note;
    std::filesystem::path file = PrefStore::default_path(&note);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    return file;
}

GameConfig game_config(const Options& o) {
    GameConfig cfg;
    cfg.prefs_file = prefs_file(o);
    cfg.trace = o.trace;
    route_game_log(cfg, o.verbose);
    cfg.build = program_build_id();
    // A second copy of the game on the same store: a run without a window waits its turn; a
    // window refuses it before it opens.
    cfg.other_copy = o.headless ? PrefStore::OtherCopy::wait : PrefStore::OtherCopy::refuse;
    return cfg;
}

}  // namespace nq
