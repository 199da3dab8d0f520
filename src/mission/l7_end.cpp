/*
 * Marks the level as won before the first wait, so the result already stands when LoadNext opens
 * the level end.
 */
#include "mission/l7_end.h"

#include "mission/mission_common.h"
#include "mission/session_link.h"

namespace nq {

void l7End::on_setup() { start(LevelEnd()); }

Routine l7End::LevelEnd() {
    GameManager::LevelCompleted = true;
    co_await wait_game(5.0);
    slider->show();
    co_await wait_game(5.0);
    LoadNext();
}

void l7End::LoadNext() { mission::load_level_end(engine()); }

}  // namespace nq
