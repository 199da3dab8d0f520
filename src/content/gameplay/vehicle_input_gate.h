#pragma once
// The tanker and the pickup stand in their level from the start, but are the player's only from the
// hand-over on, when the session enables their on-screen controls: until then neither the buttons
// nor the keys drive them.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class VehicleInputGate final : public Behaviour {
public:
    ObjectHandle controls;  // the vehicle canvas; its Canvas is enabled at the hand-over

private:
    void on_setup() override { apply(); }
    void on_frame(float) override { apply(); }
    void apply();
};

}  // namespace nq
