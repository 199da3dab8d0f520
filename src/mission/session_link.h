#pragma once
// The flight session's controller as the mission objects reach it: GameManager::Instance, the
// class-wide session flags (LevelCompleted, levelCheckPoint, TotalCheckPoints), its commands and
// its level table.
#include "mission/mission_common.h"
#include "session/game_manager.h"

#include <optional>

namespace nq::mission {

// The kind of the selected mode-1 level, from the running session's table; nullopt in mode 2, for
// a level the table does not hold, and with no session.
inline std::optional<LevelKind> selected_kind(const Selection& sel) {
    const GameManager* gm = GameManager::Instance.get();
    return gm ? gm->levelTable.kind(sel.mode, sel.level) : std::nullopt;
}

}  // namespace nq::mission
