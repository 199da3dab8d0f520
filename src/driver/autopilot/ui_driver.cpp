/*
 * Turns the name of an operation into finger presses: buttons are gathered once a frame, filtered
 * by whether a tap would land on them, and pressed through the engine's pointer queue. Positions
 * stay in reference pixels until push() scales them. Taps use a finger of their own, while each
 * holding finger keeps its button, its press point and whether it is down, all changed in hold()
 * alone. A hold has to be asked for again as frames pass, since only that call notices a button
 * that has become covered.
 */
#include "driver/autopilot/ui_driver.h"

#include <algorithm>

namespace nq {

UiDriver::UiDriver(Engine& engine, UiSystem& ui, AdsService& ads) : engine_(engine), ui_(ui), ads_(ads) {}

bool UiDriver::clear_of_ads(glm::vec2 p) const {
    const AdsDrawList ads = ads_.draw_list();
    if (ads.overlay) return false;
    return std::none_of(ads.banners.begin(), ads.banners.end(),
                        [&](const AdBannerDraw& b) { return b.rect.contains(p); });
}

// The UI's own hit test has to name this very button, so anything that would take the tap instead
// rules the point out.
std::optional<glm::vec2> UiDriver::reach(const Button& button) const {
    const Widget* w = button.object().get<Widget>();
    if (!w || button.object().destroyed() || !button.object().shown()) return std::nullopt;
    const Widget::Rect& r = w->rect;
    auto reaches = [&](glm::vec2 p) { return ui_.hit(p) == &button && clear_of_ads(p); };
    if (reaches(r.centre())) return r.centre();
    // Part of it may lie under something: try a grid over it, inset from its edges.
    constexpr int steps = 6;
    // 25 points, at 1/6 to 5/6 of each side: on a button 120 wide, 20, 40, 60, 80 and 100 from its
    // left edge.
    for (int i = 1; i < steps; ++i)
        for (int j = 1; j < steps; ++j) {
            const glm::vec2 p = r.min +
                r.extent() * glm::vec2(static_cast<float>(i), static_cast<float>(j)) / static_cast<float>(steps);
            if (reaches(p)) return p;
        }
    return std::nullopt;
}

const std::vector<UiDriver::LaidOut>& UiDriver::laid_out_buttons() const {
    // The frame count starts at a value no real frame has, so the first call fills the list.
    if (buttons_frame_ != engine_.frame_count()) {
        buttons_frame_ = engine_.frame_count();
        buttons_.clear();
        for (Widget* w : ui_.draw_order())
            if (Button* b = w->object().get<Button>()) buttons_.push_back({ObjectHandle(&w->object()), b});
    }
    return buttons_;
}

std::vector<Button*> UiDriver::find_all(std::string_view operation) const {
    std::vector<Button*> out;
    for (const LaidOut& l : laid_out_buttons()) {
        // Must come before the button pointer is used: its object may have gone since the list was
        // made this frame.
        if (!l.object.alive()) continue;
        Button* b = l.button;
        if (b->operation == operation && b->interactable && b->enabled() && reach(*b)) out.push_back(b);
    }
    return out;
}

Button* UiDriver::find(std::string_view operation) const {
    const auto all = find_all(operation);
    // The list runs back to front, so the last one is on top.
    return all.empty() ? nullptr : all.back();
}

void UiDriver::push(int finger, PointerPhase phase, glm::vec2 ref_pos) {
    engine_.input().push_pointer({finger, phase, ref_pos * ui_.scale()});
}

bool UiDriver::tap(Button& button) {
    const auto p = reach(button);
    if (!p) return false;
    push(tap_finger, PointerPhase::down, *p);
    push(tap_finger, PointerPhase::up, *p);
    return true;
}

bool UiDriver::tap(std::string_view operation) {
    Button* b = find(operation);
    return b && tap(*b);
}

Button* UiDriver::held(int finger) const {
    // Finger 0 is kept for taps and is refused here.
    if (finger < 1 || finger > hold_fingers) return nullptr;
    SceneObject* o = holding_[static_cast<std::size_t>(finger)].get();
    return o ? o->get<Button>() : nullptr;
}

void UiDriver::hold(int finger, Button* button) {
    if (finger < 1 || finger > hold_fingers) return;
    const auto i = static_cast<std::size_t>(finger);
    const std::optional<glm::vec2> at = button ? reach(*button) : std::nullopt;
    // Nothing is sent while the same button can still be reached, even if the reachable point has
    // moved, so the press goes on unbroken.
    if (holding_[i].alive() && button && holding_[i].get() == &button->object() && at) return;  // still held
    // Goes by down_ and not by the handle: if the button was destroyed under the finger, the
    // finger must still come up, at the point where it went down.
    if (down_[i]) {
        push(finger, PointerPhase::up, held_at_[i]);
        holding_[i] = {};
        down_[i] = false;
    }
    if (!at) return;
    push(finger, PointerPhase::down, *at);
    holding_[i] = button->object();
    held_at_[i] = *at;
    down_[i] = true;
}

void UiDriver::release_all() {
    for (int f = 1; f <= hold_fingers; ++f) hold(f, nullptr);
}

bool UiDriver::dismiss_ad() {
    const AdsDrawList ads = ads_.draw_list();
    if (!ads.overlay) return false;
    // Without a close control nothing is pressed, yet the result is still true, so the caller
    // knows that an ad covers the screen.
    if (ads.overlay->close) {
        const AdRect& c = *ads.overlay->close;
        const glm::vec2 p = c.pos + c.size * 0.5f;
        push(tap_finger, PointerPhase::down, p);
        push(tap_finger, PointerPhase::up, p);
    }
    return true;
}

}  // namespace nq
