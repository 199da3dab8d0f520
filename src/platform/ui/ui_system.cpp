#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nq {

namespace {

bool is_control(Component* c) {
    if (auto* b = component_cast<Button>(c)) return b->interactable && b->enabled();
    if (auto* s = component_cast<Slider>(c)) return s->interactable && s->enabled();
    if (auto* s = component_cast<ScrollBar>(c)) return s->interactable && s->enabled();
    if (auto* j = component_cast<Joystick>(c)) return j->enabled();
    return false;
}

// Finds a control in whatever state it is, so hit() can tell a greyed button from no control at
// all.
Component* control_of(SceneObject& o) {
    for (auto& c : o.components())
        if (component_cast<Button>(c.get()) || component_cast<Slider>(c.get()) || component_cast<ScrollBar>(c.get()) ||
            component_cast<Joystick>(c.get()))
            return c.get();
    return nullptr;
}

}  // namespace

void UiSystem::set_viewport(glm::vec2 pixels) {
    if (pixels.x < 1.0f || pixels.y < 1.0f) return;
    viewport_ = pixels;
    // The reference screen fits the window whole: a landscape window is 720 reference pixels
    // high and as wide as its shape makes it; one narrower than 16:9 (a portrait window) is 1280
    // wide and taller, so every screen's controls, laid out for 1280x720, keep their place.
    scale_ = std::min(pixels.y / ui_reference_size.y, pixels.x / ui_reference_size.x);
    screen_ = pixels / scale_;
}

void UiSystem::layout(Engine& engine) {
    order_.clear();
    canvases_.clear();
    for (auto* c : engine.all_of<Canvas>())
        if (c->enabled() && c->object().shown()) canvases_.push_back({c->order, &c->object()});
    // Sorted in place (stable_sort would take a buffer each frame); the creation order breaks ties.
    std::sort(canvases_.begin(), canvases_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->id() < b.second->id();
    });
    const Widget::Rect full{{0.0f, 0.0f}, screen_};
    for (auto& [order, obj] : canvases_) lay_out(*obj, full);
}

void UiSystem::lay_out(SceneObject& obj, const Widget::Rect& parent) {
    if (!obj.shown()) return;
    Widget::Rect r = parent;
    if (Widget* w = obj.get<Widget>()) {
        if (w->stretch) {
            r.min = parent.min + w->offset;
            r.max = parent.max - w->offset;
        } else {
            const glm::vec2 anchor_pt = parent.min + parent.extent() * w->anchor;
            r.min = anchor_pt + w->offset - w->size * w->pivot;
            r.max = r.min + w->size;
        }
        w->rect = r;
        if (w->enabled()) order_.push_back(w);
    }
    for (auto* child : obj.children())
        if (!child->get<Canvas>()) lay_out(*child, r);  // a nested canvas lays out on its own
}

Component* UiSystem::hit(glm::vec2 p) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Widget* w = *it;
        SceneObject& o = w->object();
        if (o.destroyed() || !o.shown() || !w->rect.contains(p)) continue;
        // The control is this widget's own or an ancestor's (an icon or label on a button).
        for (SceneObject* a = &o; a; a = a->parent()) {
            if (Component* c = control_of(*a)) {
                if (is_control(c)) return c;
                if (auto* b = component_cast<Button>(c); b && !b->interactable) return nullptr;  // greyed: absorbs
                break;
            }
            if (a->get<Canvas>()) break;
        }
        if (auto* img = o.get<Image>(); img && img->blocks_presses && img->color.a > 0.01f)
            return nullptr;  // an opaque image blocks
    }
    return nullptr;
}

void UiSystem::on_input(Engine& engine) {
    layout(engine);
    for (const PointerEvent& e : engine.input().pointer_events()) {
        const glm::vec2 p = to_reference(e.pos);
        // The pointer in use hides the focus; the next key or pad press shows it from here.
        focus_shown_ = false;
        focus_from_ = p;
        switch (e.phase) {
        case PointerPhase::down:
            if (overlay_press && overlay_press(p)) break;
            pointer_down(e.id, p);
            break;
        case PointerPhase::move: pointer_move(e.id, p); break;
        case PointerPhase::up: pointer_up(e.id, p); break;
        }
    }
    bool enter_taken = false, a_taken = false;
    navigate_focus(engine, enter_taken, a_taken);
    press_shortcuts(engine.input(), enter_taken, a_taken);
}

namespace {

bool focusable_control(Component* c) {
    if (auto* b = component_cast<Button>(c)) return b->focusable && b->interactable && b->enabled();
    if (auto* s = component_cast<Slider>(c)) return s->interactable && s->enabled();
    return false;
}

// The keyboard's own arrows and Tab, whatever controls the player moved onto them or off them.
FocusMove key_move(const Input& input) {
    if (input.physical_key_pressed(Key::tab))
        return input.physical_key_down(Key::shift) ? FocusMove::previous : FocusMove::next;
    if (input.physical_key_pressed(Key::left)) return FocusMove::left;
    if (input.physical_key_pressed(Key::right)) return FocusMove::right;
    if (input.physical_key_pressed(Key::up)) return FocusMove::up;
    if (input.physical_key_pressed(Key::down)) return FocusMove::down;
    return FocusMove::none;
}

}  // namespace

void UiSystem::collect_focusable() {
    focusable_.clear();
    focus_rects_.clear();
    for (Widget* w : order_) {
        SceneObject& o = w->object();
        if (o.destroyed() || !o.shown()) continue;
        Component* c = control_of(o);
        // Only what a tap at its centre would reach: nothing under a panel that covers it.
        if (!c || !focusable_control(c) || hit(w->rect.centre()) != c) continue;
        focusable_.push_back(c);
        focus_rects_.push_back(w->rect);
    }
}

FocusMove UiSystem::stick_move(const GamepadState& pad, double now) {
    // The stick (and the D-pad, which the window reads as the stick) moves focus once when pushed,
    // then again and again while held.
    constexpr float push = 0.5f;
    constexpr double first_repeat = 0.45, repeat = 0.15;  // real seconds
    FocusMove m = FocusMove::none;
    const glm::vec2 v = pad.connected ? pad.left_stick : glm::vec2(0.0f);
    if (std::abs(v.x) >= push || std::abs(v.y) >= push) {
        if (std::abs(v.x) > std::abs(v.y))
            m = v.x > 0.0f ? FocusMove::right : FocusMove::left;
        else
            m = v.y > 0.0f ? FocusMove::up : FocusMove::down;  // the stick's y grows upwards
    }
    if (m == FocusMove::none) {
        stick_held_ = m;
        return m;
    }
    if (m != stick_held_) {
        stick_held_ = m;
        stick_repeat_at_ = now + first_repeat;
        return m;
    }
    if (now + 1e-9 >= stick_repeat_at_) {
        stick_repeat_at_ += repeat;
        if (stick_repeat_at_ < now) stick_repeat_at_ = now + repeat;
        return m;
    }
    return FocusMove::none;
}

void UiSystem::navigate_focus(Engine& engine, bool& enter_taken, bool& a_taken) {
    const Input& input = engine.input();
    const FocusMove pad_move = stick_move(input.gamepad(), engine.real_time());
    if (overlay_shown && overlay_shown()) {
        // A full-screen ad takes the keys itself; a key or pad push shows the ring on its close.
        if (pad_move != FocusMove::none || key_move(input) != FocusMove::none) focus_shown_ = true;
        return;
    }
    FocusMove move = key_move(input);
    if (move == FocusMove::none) move = pad_move;
    const bool enter = input.key_pressed(Key::enter) && !(overlay_key && overlay_key(Key::enter));
    const bool a = input.pad_pressed(PadButton::a) && !(overlay_pad && overlay_pad(PadButton::a));
    if (move == FocusMove::none && !enter && !a) return;
    collect_focusable();
    if (focusable_.empty()) return;  // in flight: the keys keep their flying meanings

    std::optional<std::size_t> at;
    if (SceneObject* f = focused_.get())
        for (std::size_t i = 0; i < focusable_.size(); ++i)
            if (&focusable_[i]->object() == f) at = i;
    if (!focus_shown_ || !at) {
        // Enter and A keep pressing the button bound to them (the goal's OK) while focus is hidden.
        if (move == FocusMove::none) {
            for (Component* c : focusable_) {
                const auto* b = component_cast<Button>(c);
                if (b &&
                    ((enter && std::find(b->keys.begin(), b->keys.end(), Key::enter) != b->keys.end()) ||
                     (a &&
                      std::find(b->pad_buttons.begin(), b->pad_buttons.end(), PadButton::a) != b->pad_buttons.end())))
                    return;
            }
        }
        // The first press shows the focus, nearest the pointer's last place (or the control that
        // was in focus before its panel went); it moves nothing and presses nothing.
        at = nearest_rect(focus_rects_, focus_from_);
        focused_ = ObjectHandle(&focusable_[*at]->object());
        focus_from_ = focus_rects_[*at].centre();
        focus_shown_ = true;
        enter_taken = enter;
        a_taken = a;
        return;
    }
    Component* c = focusable_[*at];
    if (enter || a) {
        enter_taken = enter;
        a_taken = a;
        if (auto* b = component_cast<Button>(c)) b->press();
        return;
    }
    // A focused slider takes left and right as its own: a tenth of its range a press.
    if (auto* sl = component_cast<Slider>(c); sl && (move == FocusMove::left || move == FocusMove::right)) {
        const float step = (sl->max - sl->min) * 0.1f;
        sl->set_value(sl->value() + (move == FocusMove::right ? step : -step));
        return;
    }
    if (auto to = focus_step(focus_rects_, *at, move, focus_scratch_)) {
        focused_ = ObjectHandle(&focusable_[*to]->object());
        focus_from_ = focus_rects_[*to].centre();
    }
}

Component* UiSystem::focused() const {
    if (!focus_shown_) return nullptr;
    SceneObject* f = focused_.get();
    if (!f || f->destroyed() || !f->shown()) return nullptr;
    Component* c = control_of(*f);
    return c && focusable_control(c) ? c : nullptr;
}

std::optional<Widget::Rect> UiSystem::focus_rect() const {
    Component* c = focused();
    if (!c) return std::nullopt;
    if (const Widget* w = c->object().get<Widget>()) return w->rect;
    return std::nullopt;
}

void UiSystem::set_focus(Component* control) {
    if (!control) {
        focus_shown_ = false;
        return;
    }
    focused_ = ObjectHandle(&control->object());
    focus_shown_ = true;
    if (const Widget* w = control->object().get<Widget>()) focus_from_ = w->rect.centre();
}

void UiSystem::press_shortcuts(const Input& input, bool enter_taken, bool a_taken) {
    if (overlay_shown && overlay_shown()) return;
    // Each key and gamepad button presses one button a frame: the top-most shown one that answers to it.
    std::array<bool, static_cast<std::size_t>(Key::count)> key_used{};
    std::array<bool, static_cast<std::size_t>(PadButton::count)> pad_used{};
    key_used[static_cast<std::size_t>(Key::enter)] = enter_taken;  // the focus pressed with it
    pad_used[static_cast<std::size_t>(PadButton::a)] = a_taken;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        SceneObject& o = (*it)->object();
        Button* b = o.get<Button>();
        if (!b || (b->keys.empty() && b->pad_buttons.empty()) || o.destroyed() || !o.shown() || !b->interactable ||
            !b->enabled())
            continue;
        // A key reaches only a button a tap would: not one under a panel that covers it (the pause panel).
        if (const Widget* w = o.get<Widget>(); w && hit(w->rect.centre()) != b) continue;
        bool press = false;
        for (Key k : b->keys) {
            const auto i = static_cast<std::size_t>(k);
            if (i >= key_used.size() || key_used[i] || !input.key_pressed(k) || (overlay_key && overlay_key(k)))
                continue;
            key_used[i] = press = true;
        }
        for (PadButton pb : b->pad_buttons) {
            const auto i = static_cast<std::size_t>(pb);
            if (i >= pad_used.size() || pad_used[i] || !input.pad_pressed(pb) || (overlay_pad && overlay_pad(pb)))
                continue;
            pad_used[i] = press = true;
        }
        if (press) b->press();
    }
}

void UiSystem::pointer_down(int id, glm::vec2 p) {
    Component* c = hit(p);
    if (!c) return;
    captures_[id] = ObjectHandle(&c->object());
    if (auto* b = dynamic_cast<Button*>(c)) {
        b->held_ = true;
        b->down_at_ = p;
        b->drag_ = glm::vec2(0.0f);
    }
    if (auto* j = dynamic_cast<Joystick*>(c)) j->held_ = true;
    if (Widget* w = c->object().get<Widget>()) drag(c, *w, p);
}

void UiSystem::pointer_move(int id, glm::vec2 p) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    SceneObject* o = it->second.get();
    if (!o || !o->shown()) return;
    Component* c = control_of(*o);
    if (auto* b = dynamic_cast<Button*>(c)) b->drag_ = p - b->down_at_;
    if (Widget* w = o->get<Widget>(); c && w) drag(c, *w, p);
}

void UiSystem::pointer_up(int id, glm::vec2 p) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    SceneObject* o = it->second.get();
    // The capture ends whatever follows, even if the object is gone or hidden.
    captures_.erase(it);
    if (!o) return;
    Component* c = control_of(*o);
    if (auto* j = dynamic_cast<Joystick*>(c)) {
        j->held_ = false;
        j->set_axes({0.0f, 0.0f});
        return;
    }
    auto* b = dynamic_cast<Button*>(c);
    if (!b) return;
    // Cleared before the checks, so a release elsewhere does not leave the button held.
    b->held_ = false;
    // The press counts if it ends on the same shown, interactable button.
    if (overlay_shown && overlay_shown()) return;
    if (o->shown() && b->interactable && b->enabled() && hit(p) == b) b->press();
}

void UiSystem::drag(Component* c, Widget& w, glm::vec2 p) {
    const Widget::Rect& r = w.rect;
    // At least one unit each way, so an empty rect does not divide by zero.
    const glm::vec2 ext = glm::max(r.extent(), glm::vec2(1.0f));
    if (auto* s = dynamic_cast<Slider*>(c)) {
        const float t = std::clamp((p.x - r.min.x) / ext.x, 0.0f, 1.0f);
        // With a rect from 100 to 300 and values 0 to 10, a pointer at 150 gives t = 0.25 and the
        // value 2.5.
        s->set_value(s->min + (s->max - s->min) * t);
    } else if (auto* sb = dynamic_cast<ScrollBar*>(c)) {
        const float t = sb->vertical ? 1.0f - (p.y - r.min.y) / ext.y : (p.x - r.min.x) / ext.x;
        sb->set_value(std::clamp(t, 0.0f, 1.0f));
    } else if (auto* j = dynamic_cast<Joystick*>(c)) {
        // The rect's edges map to -1 and 1, and a captured pointer outside it gives more; y is
        // negated so that smaller y counts as positive.
        const glm::vec2 d = (p - r.centre()) / (ext * 0.5f);
        j->set_axes({d.x, -d.y});
    }
}

void UiSystem::on_object_destroyed(SceneObject& obj) {
    for (auto it = captures_.begin(); it != captures_.end();)
        it = it->second.get() == &obj ? captures_.erase(it) : std::next(it);
    std::erase_if(order_, [&](Widget* w) { return &w->object() == &obj; });
    focusable_.clear();  // collected again at the next input
    focus_rects_.clear();
}

}  // namespace nq
