#pragma once
// Holds the flight still while a full-screen ad covers it: the level is loaded behind the
// interstitial that the level button runs, and its clock, typing and hand-overs wait until the
// ad has closed. A pause the player asked for is theirs to end.
#include "platform/core/behaviour.h"

namespace nq {

class AdHold final : public Behaviour {
private:
    void on_create() override;
    void on_frame(float dt) override;
    void Follow();

    bool holding = false;  // the game-time scale is 0 because of an ad
};

}  // namespace nq
