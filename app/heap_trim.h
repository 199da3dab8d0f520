#pragma once
// Hands the heap's free pages back to the system after each scene load in a window: a level's
// building leaves megabytes of freed scratch (meshes merged from parts, the navigation mesh's
// working grids) between what stays, which the scene's first frames would not fill again.
#include "platform/core/engine.h"

namespace nq {

class HeapTrim final : public EngineSystem {
public:
    void on_scene_loaded(Engine&) override;
};

}  // namespace nq
