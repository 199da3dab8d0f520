#pragma once
// Keeps the engine's preference store saving while the game runs: what the disk refused is tried
// again twice a second of real time (never waiting on a lock, so no frame stalls on it), and each
// scene load, a quiet moment, folds the journal back into the store.
#include "platform/core/engine.h"

namespace nq {

class StoreSystem final : public EngineSystem {
public:
    static constexpr double retry_period = 0.5;  // real seconds between tries of held changes

    void on_late_frame(Engine& engine) override;
    void on_scene_loaded(Engine& engine) override;

private:
    double next_try_ = 0.0;  // real clock
};

}  // namespace nq
