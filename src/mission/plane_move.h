#pragma once
// The scripted aircraft of a fly-away cut scene: flies straight toward its target and opens the
// level end 5 s after it is set up, whatever the outcome flag holds then.
#include "platform/core/behaviour.h"

namespace nq {

class PlaneMove final : public Behaviour {
public:
    ObjectHandle target;                     // the point flown to
    float speed = 1.0f;                      // world units per second
    ObjectHandle baloon1, baloon2, baloon3;  // optional, as a group

    void LoadNext();

private:
    void on_create() override;
    void on_setup() override;
    void on_frame(float dt) override;
};

}  // namespace nq
