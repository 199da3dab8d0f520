#pragma once
// The autopilot's fingers on the screen. It finds controls the way a player's eye would (a shown
// button, bound to an operation, that a tap would reach: interactable, on an enabled canvas, not
// under an opaque image, an ad banner or a full-screen ad) and presses them through the engine's
// pointer input in window pixels, as taps or as fingers held down on hold buttons.
#include "platform/ads_service/ads_service.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nq {

class UiDriver {
public:
    static constexpr int tap_finger = 0;
    static constexpr int hold_fingers = 4;  // fingers 1..4 hold buttons down

    UiDriver(Engine& engine, UiSystem& ui, AdsService& ads);

    // Buttons bound to `operation` that a tap reaches now, back to front.
    std::vector<Button*> find_all(std::string_view operation) const;
    Button* find(std::string_view operation) const;  // the top-most of them
    // Where a tap reaches `button` (reference pixels): its centre if clear, else another clear point.
    std::optional<glm::vec2> reach(const Button& button) const;

    // A tap (down and up in one frame) on the button; false when no tap reaches it.
    bool tap(Button& button);
    bool tap(std::string_view operation);

    // Keeps `finger` (1..hold_fingers) down on the button, moving it there if it held another one;
    // lifts it when no tap reaches the button. `nullptr` lifts it.
    void hold(int finger, Button* button);
    void release_all();
    // The button a finger holds down, if any.
    Button* held(int finger) const;

    // A full-screen ad is up: true. Its close control is pressed as soon as it shows.
    bool dismiss_ad();

private:
    // The buttons of the last layout, back to front, gathered once a frame (each with a handle to
    // its object, so that one gone since counts as absent).
    struct LaidOut {
        ObjectHandle object;
        Button* button;
    };
    const std::vector<LaidOut>& laid_out_buttons() const;
    void push(int finger, PointerPhase phase, glm::vec2 ref_pos);
    bool clear_of_ads(glm::vec2 ref_pos) const;

    Engine& engine_;
    UiSystem& ui_;
    AdsService& ads_;
    std::array<ObjectHandle, hold_fingers + 1> holding_;
    std::array<glm::vec2, hold_fingers + 1> held_at_{};
    std::array<bool, hold_fingers + 1> down_{};
    mutable std::vector<LaidOut> buttons_;
    mutable std::uint64_t buttons_frame_ = ~std::uint64_t{0};
};

}  // namespace nq
