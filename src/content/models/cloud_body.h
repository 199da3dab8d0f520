#pragma once
// Gives a copied cloud its depth: the field lays every cloud out wide and flat (its height fixed
// whatever its width), which, seen from the clouds' own height, is a flat white band. Once, on the
// copy's first frame, the body inside it is stretched up to a share of the cloud's width, never
// lower than the field made it; then the behaviour rests.
#include "platform/core/behaviour.h"

namespace nq {

class CloudBody final : public Behaviour {
public:
    float height_share = 0.32f;  // the cloud's height over its width

private:
    void on_frame(float dt) override;
};

}  // namespace nq
