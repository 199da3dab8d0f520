/*
 * Takes the sizes of the built-in plane and level lists and hands them to the saved-state keys,
 * but only when they differ from the counts already held there.
 */
#include "content/game_data.h"

#include "content/gameplay/level_data.h"
#include "content/planes/plane_record.h"
#include "session/saved_state.h"

namespace nq {

void count_game_data() {
    saved::Counts counts;
    counts.planes = static_cast<int>(builtin_planes().size());
    const LevelLayouts& levels = builtin_level_layouts();
    counts.levels = {static_cast<int>(levels.mode1.size()), static_cast<int>(levels.mode2.size())};
    const saved::Counts& now = saved::counts();
    if (now.planes != counts.planes || now.levels != counts.levels) saved::set_counts(counts);
}

}  // namespace nq
