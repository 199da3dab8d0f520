/*
 * Turns water entered or a hurdle hit into a single failure: both handlers go through Crash, which
 * wrecks the vehicle and schedules LoadNext.
 */
#include "mission/body_collided.h"

#include "mission/crash_site.h"
#include "mission/mission_common.h"

namespace nq {

void BodyCollided::on_setup() { is_check = false; }

void BodyCollided::on_trigger_enter(SceneObject& other) {
    if (other.tag() == mission::water_tag) Crash(FailReason::sea);
}

void BodyCollided::on_collision_enter(SceneObject& other) {
    if (other.tag() == mission::hurdle_tag) Crash(FailReason::crash);
}

void BodyCollided::Crash(FailReason why) {
    if (is_check) return;
    // Set before the rest, so further contacts during the delay neither schedule a second load nor
    // replace the recorded reason.
    is_check = true;
    defer("LoadNext", mission::crash_seconds, &BodyCollided::LoadNext);
    mission::wreck(object(), why, blastParticle, blastSound);
}

void BodyCollided::LoadNext() { mission::load_level_end(engine()); }

}  // namespace nq
