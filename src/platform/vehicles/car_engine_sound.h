#pragma once
// The taxiing plane's engine loop: pitch and volume follow the CarController's speed on the same
// object. Switched off, the plane is silent. (See car_controller.h for the three components.)
#include "platform/core/behaviour.h"
#include "platform/core/components.h"

namespace nq {

class CarEngineSound final : public Behaviour {
public:
    Ref<SoundSource> source;  // the engine loop; the plane's own SoundSource when left empty

private:
    void on_disable() override;
    void on_frame(float dt) override;
};

}  // namespace nq
