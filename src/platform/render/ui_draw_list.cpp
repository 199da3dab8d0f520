/*
 * Records UI drawing calls as commands, in the order they are made. The shape methods only fill in
 * a UiCommand and pass it to add, which stamps the current clip on it and stores it in a recycled
 * slot. Clips therefore affect what is added after the push, not what is already in the list. A
 * frame runs from clear through the drawing calls to a reader of commands().
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <utility>

namespace nq {

namespace {
// Rects that do not meet give a width or height of 0, never a negative one: x 0..10 against x
// 20..30 yields x = 20, w = 0.
UiRect intersect(UiRect a, UiRect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}
}  // namespace

void UiDrawList::box(UiRect r, glm::vec4 color, float radius) { gradient_box(r, color, color, radius); }

void UiDrawList::gradient_box(UiRect r, glm::vec4 top, glm::vec4 bottom, float radius) {
    UiCommand c;
    c.rect = r;
    c.color = top;
    c.color_bottom = bottom;
    c.radius = radius;
    add(std::move(c));
}

void UiDrawList::outline(UiRect r, glm::vec4 color, float width, float radius) {
    UiCommand c;
    c.rect = r;
    c.color = c.color_bottom = color;
    c.radius = radius;
    // A stroke of 0 means a filled box, so a width of zero or less fills.
    c.stroke = std::max(width, 0.0f);
    add(std::move(c));
}

void UiDrawList::shadow(UiRect r, glm::vec4 color, float radius, float softness) {
    UiCommand c;
    c.rect = r;
    c.color = c.color_bottom = color;
    c.radius = radius;
    c.feather = std::max(softness, 1.0f);
    add(std::move(c));
}

void UiDrawList::circle(glm::vec2 centre, float radius, glm::vec4 color) { ring(centre, radius, 0.0f, color); }

void UiDrawList::ring(glm::vec2 centre, float radius, float inner_radius, glm::vec4 color) {
    UiCommand c;
    c.shape = UiShape::ring;
    c.rect = {centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
    c.color = c.color_bottom = color;
    c.radius = radius;
    c.inner_radius = inner_radius;
    add(std::move(c));
}

void UiDrawList::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
    UiCommand cmd;
    cmd.shape = UiShape::triangle;
    cmd.points[0] = a;
    cmd.points[1] = b;
    cmd.points[2] = c;
    cmd.color = cmd.color_bottom = color;
    add(std::move(cmd));
}

void UiDrawList::image(UiRect r, std::shared_ptr<const Texture> texture, glm::vec4 tint, glm::vec2 uv_min,
                       glm::vec2 uv_max) {
    UiCommand c;
    c.shape = UiShape::image;
    c.rect = r;
    c.color = c.color_bottom = tint;
    c.texture = std::move(texture);
    c.uv_min = uv_min;
    c.uv_max = uv_max;
    add(std::move(c));
}

void UiDrawList::text(UiRect r, std::string_view utf8, float size, glm::vec4 color, UiAlign align_x, UiAlign align_y,
                      FontWeight weight) {
    UiCommand c;
    c.shape = UiShape::text;
    c.rect = r;
    c.color = c.color_bottom = color;
    c.text_size = size;
    c.align_x = align_x;
    c.align_y = align_y;
    c.weight = weight;
    add(std::move(c)).text.assign(utf8);  // into the room the slot's text had
}

// Each entry is already cut by those below it, so the top alone is the whole clip and add need not
// walk the stack.
void UiDrawList::push_clip(UiRect r) { clips_.push_back(clips_.empty() ? r : intersect(r, clips_.back())); }

void UiDrawList::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

// The returned reference lasts only until a later add grows the vector. A clip the command brings
// along is narrowed by the current one, not replaced.
UiCommand& UiDrawList::add(UiCommand command) {
    if (!clips_.empty()) command.clip = command.clip ? intersect(*command.clip, clips_.back()) : clips_.back();
    if (used_ == commands_.size()) {
        commands_.push_back(std::move(command));
        return commands_[used_++];
    }
    UiCommand& slot = commands_[used_++];
    // The old string has to be taken out before the assignment below overwrites it. It goes back
    // only if the new command has no text; text() relies on this by adding an empty command and
    // assigning the characters afterwards.
    std::string room = std::move(slot.text);
    slot = std::move(command);
    if (slot.text.empty()) {
        room.clear();
        slot.text = std::move(room);
    }
    return slot;
}

void UiDrawList::clear() {
    // The slots keep their text's room; the textures they showed are let go.
    for (std::size_t i = 0; i < used_; ++i) commands_[i].texture.reset();
    used_ = 0;
    // A push without its pop does not carry over into the next list.
    clips_.clear();
}

}  // namespace nq
