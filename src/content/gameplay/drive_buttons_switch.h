#pragma once
// A taxiing plane is driven from whichever of its sets of on-screen buttons is on screen: the first
// level hands over its own copy of the taxi controls. Each frame step gives the plane's
// CarUserControl the first set whose buttons are shown.
#include "platform/core/behaviour.h"
#include "platform/vehicles/player_controls.h"

#include <vector>

namespace nq {

class DriveButtonsSwitch final : public Behaviour {
public:
    std::vector<DirectionButtons> sets;

private:
    void on_frame(float dt) override;
};

}  // namespace nq
