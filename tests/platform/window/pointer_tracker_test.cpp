// Mouse and fingers become the game's pointers: the mouse is 0, fingers take the smallest free
// id, and nothing stays pressed when the window loses the game.
#include "platform/window/pointer_tracker.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// Events are appended to out, so the count of three covers the whole sequence: the early move, the
// stray release and the repeated press add nothing.
TEST(PointerTracking, MouseIsPointerZeroAndMovesOnlyWhilePressed) {
    PointerTracker t;
    std::vector<PointerEvent> out;
    t.mouse_move({5, 5}, out);
    t.mouse_button(false, {5, 5}, out);  // a release with nothing pressed
    EXPECT_TRUE(out.empty());
    t.mouse_button(true, {10, 20}, out);
    t.mouse_button(true, {10, 20}, out);  // repeated press
    t.mouse_move({12, 22}, out);
    t.mouse_button(false, {14, 24}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[0].phase, PointerPhase::down);
    EXPECT_EQ(out[1].phase, PointerPhase::move);
    EXPECT_EQ(out[1].pos, glm::vec2(12, 22));
    EXPECT_EQ(out[2].phase, PointerPhase::up);
}

// Finger 100 gets id 1 and finger 200 gets id 2. Lifting 100 frees id 1 for finger 300, while 200
// keeps 2. A finger is known by device and number together, so 200 on device 2 is a new one and
// gets 3.
TEST(PointerTracking, FingersTakeTheSmallestFreeIdAndKeepItWhileDown) {
    PointerTracker t;
    std::vector<PointerEvent> out;
    t.finger(1, 100, PointerPhase::down, {1, 1}, out);
    t.finger(1, 200, PointerPhase::down, {2, 2}, out);
    t.finger(1, 100, PointerPhase::up, {1, 1}, out);
    t.finger(1, 300, PointerPhase::down, {3, 3}, out);  // reuses 1
    t.finger(1, 200, PointerPhase::move, {4, 4}, out);
    t.finger(2, 200, PointerPhase::down, {5, 5}, out);  // same finger number on another device
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].id, 1);
    EXPECT_EQ(out[1].id, 2);
    EXPECT_EQ(out[2].id, 1);
    EXPECT_EQ(out[3].id, 1);
    EXPECT_EQ(out[4].id, 2);
    EXPECT_EQ(out[4].phase, PointerPhase::move);
    EXPECT_EQ(out[5].id, 3);
}

// A move or lift without a press before it must not register the finger either, hence the count of
// zero.
TEST(PointerTracking, StrayFingerReportsAreDropped) {
    PointerTracker t;
    std::vector<PointerEvent> out;
    t.finger(1, 7, PointerPhase::move, {1, 1}, out);
    t.finger(1, 7, PointerPhase::up, {1, 1}, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(t.fingers_down(), 0);
}

TEST(PointerTracking, LiftAllReleasesEveryPressWhereItWasLastSeen) {
    PointerTracker t;
    std::vector<PointerEvent> out;
    t.mouse_button(true, {10, 10}, out);
    t.mouse_move({30, 40}, out);
    t.finger(1, 5, PointerPhase::down, {100, 100}, out);
    t.finger(1, 5, PointerPhase::move, {110, 120}, out);
    // Drops the press and move events, so what follows comes from lift_all alone.
    out.clear();
    t.lift_all(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[0].pos, glm::vec2(30, 40));
    EXPECT_EQ(out[1].id, 1);
    EXPECT_EQ(out[1].phase, PointerPhase::up);
    EXPECT_EQ(out[1].pos, glm::vec2(110, 120));
    out.clear();
    // A second call finds nothing held, and the mouse move after it is silent because the button
    // no longer counts as pressed.
    t.lift_all(out);
    t.mouse_move({1, 1}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace nq
