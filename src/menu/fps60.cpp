/*
 * Sets the frame-rate target on creation, on mobile platforms only; elsewhere it is left alone.
 */
#include "menu/fps60.h"

#include "platform/core/app_services.h"
#include "platform/core/engine.h"

namespace nq {

void FPS60::on_create() {
    AppServices& app = engine().app();
    if (app.is_mobile_platform()) app.set_target_frame_rate(mobile_frame_rate);
}

}  // namespace nq
