#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>

namespace nq {

namespace {

bool is_control(Component* c) {
    if (auto* b = component_cast<Button>(c)) return b->interactable && b->enabled();
    if (auto* s = component_cast<Slider>(c)) return s->interactable && s->enabled();
    if (auto* s = component_cast<ScrollBar>(c)) return s->interactable && s->enabled();
    if (auto* j = component_cast<Joystick>(c)) return j->enabled();
    return false;
}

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
    scale_ = pixels.y / ui_reference_size.y;
    screen_ = {pixels.x / scale_, ui_reference_size.y};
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
        if (!child->get<Canvas>()) lay_out(*child, r);   // a nested canvas lays out on its own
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
                if (auto* b = component_cast<Button>(c); b && !b->interactable) return nullptr;   // greyed: absorbs
                break;
            }
            if (a->get<Canvas>()) break;
        }
        if (auto* img = o.get<Image>(); img && img->blocks_presses && img->color.a > 0.01f)
            return nullptr;   // an opaque image blocks
    }
    return nullptr;
}

void UiSystem::on_input(Engine& engine) {
    layout(engine);
    for (const PointerEvent& e : engine.input().pointer_events()) {
        const glm::vec2 p = to_reference(e.pos);
        switch (e.phase) {
        case PointerPhase::down:
            if (overlay_press && overlay_press(p)) break;
            pointer_down(e.id, p);
            break;
        case PointerPhase::move: pointer_move(e.id, p); break;
        case PointerPhase::up: pointer_up(e.id, p); break;
        }
    }
    press_shortcuts(engine.input());
}

void UiSystem::press_shortcuts(const Input& input) {
    if (overlay_shown && overlay_shown()) return;
    // Each key and gamepad button presses one button a frame: the top-most shown one that answers to it.
    std::array<bool, static_cast<std::size_t>(Key::count)> key_used{};
    std::array<bool, static_cast<std::size_t>(PadButton::count)> pad_used{};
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
            if (i >= key_used.size() || key_used[i] || !input.key_pressed(k) || (overlay_key && overlay_key(k))) continue;
            key_used[i] = press = true;
        }
        for (PadButton pb : b->pad_buttons) {
            const auto i = static_cast<std::size_t>(pb);
            if (i >= pad_used.size() || pad_used[i] || !input.pad_pressed(pb)) continue;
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
    b->held_ = false;
    // The press counts if it ends on the same shown, interactable button.
    if (overlay_shown && overlay_shown()) return;
    if (o->shown() && b->interactable && b->enabled() && hit(p) == b) b->press();
}

void UiSystem::drag(Component* c, Widget& w, glm::vec2 p) {
    const Widget::Rect& r = w.rect;
    const glm::vec2 ext = glm::max(r.extent(), glm::vec2(1.0f));
    if (auto* s = dynamic_cast<Slider*>(c)) {
        const float t = std::clamp((p.x - r.min.x) / ext.x, 0.0f, 1.0f);
        s->set_value(s->min + (s->max - s->min) * t);
    } else if (auto* sb = dynamic_cast<ScrollBar*>(c)) {
        const float t = sb->vertical ? 1.0f - (p.y - r.min.y) / ext.y : (p.x - r.min.x) / ext.x;
        sb->set_value(std::clamp(t, 0.0f, 1.0f));
    } else if (auto* j = dynamic_cast<Joystick*>(c)) {
        const glm::vec2 d = (p - r.centre()) / (ext * 0.5f);
        j->set_axes({d.x, -d.y});
    }
}

void UiSystem::on_object_destroyed(SceneObject& obj) {
    for (auto it = captures_.begin(); it != captures_.end();)
        it = it->second.get() == &obj ? captures_.erase(it) : std::next(it);
    std::erase_if(order_, [&](Widget* w) { return &w->object() == &obj; });
}

}  // namespace nq
