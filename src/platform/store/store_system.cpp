#include "platform/store/store_system.h"

namespace nq {

void StoreSystem::on_late_frame(Engine& engine) {
    if (!store_.holds_unsaved()) return;
    if (engine.real_time() < next_try_) return;
    next_try_ = engine.real_time() + retry_period;
    store_.retry();
}

}  // namespace nq
