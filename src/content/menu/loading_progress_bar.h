#pragma once
// The loading screen's progress bar: fills over `seconds` of game time from each time the screen
// is shown, quickly at first and slowing towards the end.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class LoadingProgressBar final : public Behaviour {
public:
    Ref<Image> bar;  // its fill grows from the left
    float seconds = 5.0f;

private:
    void on_enable() override;
    void on_frame(float dt) override;
    void Show();

    float t_ = 0.0f;
};

}  // namespace nq
