#pragma once
// The first-use controls cards: the first time the player walks, taxis, drives or flies with the
// keyboard, the on-screen controls or a gamepad, a small card beside the clock lists that way's
// controls for what is in hand (the robot, a taxiing plane, the tanker or pickup, a plane in the
// air); the flying card gives the plane's take-off speed too. It neither pauses the game nor takes
// the input that brought it; it goes after a few seconds, at Enter, the gamepad's A or a tap on it.
// The store remembers each card once shown, so each activity's card of each way comes once per
// install until the settings panel forgets them.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nq {

enum class Activity {
    none,   // nothing in the player's hands: a goal to confirm, a cut scene, the level decided
    walk,   // the robot pilot
    taxi,   // a plane on the ground
    drive,  // the fuel tanker or the pickup
    fly,    // a plane in the air
};

// One line of a card: what to press, and what it does.
struct ControlsLine {
    std::string_view input;
    std::string_view action;
};

// The lines of a scheme's card for an activity, as the README's controls table has them.
std::span<const ControlsLine> controls_lines(saved::ControlScheme scheme, Activity activity);
// "KEYBOARD · FLYING", the card's title.
std::string controls_title(saved::ControlScheme scheme, Activity activity);

class ControlsCard final : public Behaviour {
public:
    // What is in the player's hands, the first of these that holds: a plane of `flying` shown, a
    // plane of `taxiing` shown, the vehicle canvas enabled, the robot shown.
    std::vector<ObjectHandle> flying;
    std::vector<ObjectHandle> taxiing;
    ObjectHandle vehicle_controls;
    ObjectHandle robot;
    // The on-screen steering controls: a press on one (or on a widget inside one) is a use of touch.
    std::vector<ObjectHandle> touch_controls;

    ObjectHandle card;
    Ref<TextLabel> title, close_hint;
    Ref<TextLabel> note;                          // the flying card's take-off speed
    std::vector<Ref<TextLabel>> inputs, actions;  // one pair per line, top to bottom
    double seconds = 8.0;                         // game seconds a card stays up
    // The card grows with its lines (reference pixels).
    float height_without_lines = 56.0f, height_per_line = 17.0f;

    Activity activity() const;
    // The scheme of the card on screen, if one is.
    std::optional<saved::ControlScheme> showing() const;

private:
    void on_setup() override;
    void on_frame(float dt) override;
    std::optional<saved::ControlScheme> used_now() const;
    bool touched_controls() const;
    bool dismissed_now() const;
    void show(saved::ControlScheme scheme, Activity activity);
    void hide();
    Routine HideLater(int run);

    std::optional<saved::ControlScheme> showing_;
    Activity shown_for_ = Activity::none;
    int run_ = 0;  // bumped by each card: an older timer finds itself outdated
};

}  // namespace nq
