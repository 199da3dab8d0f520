/*
 * Steps straight toward the target each frame, while a timer started at setup opens the level end
 * whether or not the target was reached.
 */
#include "mission/plane_move.h"

#include "mission/mission_common.h"

namespace nq {

void PlaneMove::on_create() {
    if (baloon1.alive()) {
        baloon1->show();
        baloon2->show();
        baloon3->show();
    }
}

void PlaneMove::on_setup() { defer("LoadNext", 5.0, &PlaneMove::LoadNext); }

void PlaneMove::on_frame(float dt) { object().move_towards(target->position(), speed * dt); }

void PlaneMove::LoadNext() { mission::load_level_end(engine()); }

}  // namespace nq
