/*
 * Finds a level's row by mode and one-based level number, giving null or nullopt on a miss.
 */
#include "session/level_table.h"

namespace nq {

const LevelRow* LevelTable::row(int mode, int level) const {
    const std::vector<LevelRow>* rows = mode == 1 ? &mode1 : mode == 2 ? &mode2 : nullptr;
    if (!rows || level < 1 || level > static_cast<int>(rows->size())) return nullptr;
    // Level 1 is entry 0. The pointer leads into the table's own vector, so it goes stale if that
    // vector is reallocated.
    return &(*rows)[static_cast<std::size_t>(level - 1)];
}

std::optional<LevelKind> LevelTable::kind(int mode, int level) const {
    if (mode != 1) return std::nullopt;
    if (const LevelRow* r = row(mode, level)) return r->kind;
    return std::nullopt;
}

}  // namespace nq
