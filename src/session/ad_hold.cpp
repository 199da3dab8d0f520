/*
 * Compares the ad overlay's state with holding at creation and each frame, and touches the time
 * scale only when they differ.
 */
#include "session/ad_hold.h"

#include "platform/ads_service/ads_system.h"
#include "platform/core/engine.h"

namespace nq {

void AdHold::on_create() { Follow(); }

void AdHold::on_frame(float) { Follow(); }

void AdHold::Follow() {
    Engine& e = engine();
    const bool covered = ads_service(e).overlay_shown();
    if (covered && !holding) {
        // Leaving holding false means the ad's closing does not end that pause.
        if (e.time_scale() == 0.0f) return;  // already paused by the player
        holding = true;
        e.set_time_scale(0.0f);
    } else if (!covered && holding) {
        holding = false;
        e.set_time_scale(1.0f);
    }
}

}  // namespace nq
