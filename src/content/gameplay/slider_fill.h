#pragma once
// A progress bar drawn from a Slider: from the moment it is shown its value climbs from 0 to 1
// over `seconds` of game time, and the fill image's width follows it.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class SliderFill final : public Behaviour {
public:
    ObjectHandle fill;          // an Image widget inside the bar, left-anchored
    float full_width = 100.0f;  // reference pixels at value 1
    float seconds = 5.0f;       // from empty to full

private:
    void on_enable() override;
    void on_frame(float dt) override;
    void apply(float value);
};

}  // namespace nq
