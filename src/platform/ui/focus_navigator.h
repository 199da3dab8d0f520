#pragma once
// Spatial focus for players without a pointer: which control the arrow keys, Tab and the gamepad's
// stick move to from the one in focus. Plain geometry over the controls' rects (reference pixels),
// so it is the same on every screen.
#include "platform/ui/widgets.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nq {

enum class FocusMove : std::uint8_t {
    none,
    left,
    right,
    up,
    down,
    next,
    previous
};

// The rect a move from `from` lands on: for a direction, the nearest rect whose centre lies ahead
// (distance along the move plus twice the distance across it, so a control in line wins over a
// nearer one off to the side); none when nothing lies that way. Next and previous go round the
// reading order (rows top to bottom, each left to right) and wrap.
std::optional<std::size_t> focus_step(std::span<const Widget::Rect> rects, std::size_t from, FocusMove move,
                                      std::vector<std::size_t>& scratch);

// The rect nearest a point (the pointer's last place, or where focus was before its panel closed).
std::optional<std::size_t> nearest_rect(std::span<const Widget::Rect> rects, glm::vec2 point);

// Reading order: a rect comes before another when it lies above it (their centres more than half
// the shorter one's height apart), else when it lies to its left.
bool reads_before(const Widget::Rect& a, const Widget::Rect& b);

}  // namespace nq
