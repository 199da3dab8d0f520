#pragma once
// The fly-away cut scene starts where the flight ended: each time it is shown it moves to the
// flying plane's position and heading (wings level), so its plane takes over in place.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class FlyAwayStart final : public Behaviour {
public:
    ObjectHandle from;  // the flying plane

private:
    void on_enable() override;
};

}  // namespace nq
