#pragma once
// Joins the process's one ads service to the frame: advances it on the real clock before the UI
// reads its presses (so its events land in the input step), lets a full-screen ad or a banner take
// the presses meant for what lies beneath, gives the back key (Escape, the gamepad's B) to a full-screen ad and Enter or A to its close
// control, and writes the
// service's lines to the engine's trace under "ads".
#include "platform/ads_service/ads_service.h"
#include "platform/core/engine.h"

namespace nq {

class UiSystem;

class AdsSystem final : public EngineSystem {
public:
    explicit AdsSystem(Engine& engine, AdsSettings settings = {});
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;

    AdsService& service() { return service_; }

    // Presses go to the ads before the UI. The UI system must not run frames after this system is gone.
    void attach(UiSystem& ui);

    // True when the back key of this frame closed a full-screen ad (screens that also act on the
    // back key leave it alone then).
    bool back_taken() const { return back_taken_; }

    // Add this system before the UI system: the service's events then come before the UI's presses.
    void on_input(Engine& engine) override;

private:
    AdsService service_;
    bool back_taken_ = false;     // Escape or the gamepad's B closed a full-screen ad
    bool close_pressed_ = false;  // Enter or A pressed its close control
};

// The engine's ads service. Without an AdsSystem, one stand-in service for the whole process that is
// never advanced, so nothing ever loads (one log line says so).
AdsService& ads_service(Engine& engine);

}  // namespace nq
