#pragma once
// The cargo level's closing sequence, on its cut scene: the level is won, a slider shows halfway
// through, and the level end opens 10 s after the cut scene first appears.
#include "platform/core/behaviour.h"

namespace nq {

class l7End final : public Behaviour {
public:
    ObjectHandle slider;  // shown 5 s in

    void LoadNext();

private:
    void on_setup() override;
    Routine LevelEnd();
};

}  // namespace nq
