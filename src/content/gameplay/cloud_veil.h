#pragma once
// Inside a cloud the view turns white-grey, thicker toward the cloud's heart, instead of showing
// the open sky through the cloud's inner side: a veil over the whole view while the player's
// camera is within one of the field's clouds.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace nq {

class CloudVeil final : public Behaviour {
public:
    ObjectHandle field;      // the cloud field: every cloud is its child
    ObjectHandle veil;       // a full-screen Image
    float thickest = 0.92f;  // the veil's alpha at a cloud's heart

private:
    void on_frame(float dt) override;
};

}  // namespace nq
