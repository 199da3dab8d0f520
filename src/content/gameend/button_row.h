#pragma once
// Keeps the shown buttons of a row side by side and centred in the row, so that a button the
// screen hides (next level after the last level) leaves no gap.
#include "platform/core/behaviour.h"

namespace nq {

class ButtonRow final : public Behaviour {
public:
    float spacing = 16.0f;  // reference pixels between two buttons

    // Places the shown child widgets now, in their creation order.
    void arrange();

private:
    void on_setup() override { arrange(); }
    void on_frame(float) override { arrange(); }
};

}  // namespace nq
