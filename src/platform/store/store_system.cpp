/*
 * Drives retries of unsaved preferences from the frame loop and flushes after scene loads.
 */
#include "platform/store/store_system.h"

#include "platform/store/pref_store.h"

namespace nq {

void StoreSystem::on_late_frame(Engine& engine) {
    if (!engine.has_prefs() || !engine.prefs().holds_unsaved()) return;
    if (engine.real_time() < next_try_) return;
    // Set before retry(), so a failed try also waits the full period.
    next_try_ = engine.real_time() + retry_period;
    engine.prefs().retry();
}

void StoreSystem::on_scene_loaded(Engine& engine) {
    if (engine.has_prefs()) engine.prefs().flush();
}

}  // namespace nq
