#include "session/level_table.h"

#include <array>

namespace nq {

namespace {

using P = StartPlacement;

// Level 10 pays 1500, as the last level of mode 2 does.
const std::array<Mode1Level, 10> mode1_levels{{
    {300, std::nullopt, false, false, P::ground, 0, false, false, true, "GET READY FOR FIRST FLIGHT"},
    {400, 3, true, true, P::flight, 0, true, false, false, "HELLO....!! GET READY FOR FIRST ROBOT FLIGHT"},
    {500, 5, true, true, P::flight, 1, true, true, false, "LAND THE PLANE ON THE AIRPORT"},
    {600, 3, true, false, P::ground, 1, false, false, false, "PARK YOUR AIR PLANE ON THE PARKING POINT"},
    {700, std::nullopt, false, false, P::ground, 2, false, false, false, "PARK YOUR PLAIN IN THE HANGER"},
    {800, std::nullopt, false, false, P::none, 0, false, false, false, "AIRPLANE HAS LESS FEUL, REFEUL THE PLANE"},
    {900, 4, true, false, P::none, 0, false, false, false, "LOAD THE CARGO IN THE PLANE"},
    {1000, 5, true, false, P::flight, 2, true, false, false, "HELLO EVERY ONE.. GET READY FOR NEXT FLIGHT"},
    {1200, 5, true, false, P::flight, 3, true, true, false, "GET READY.. AIRPLANE IS LANDING NOW"},
    {1500, 5, true, false, P::ground, 1, false, false, false, "PARK YOUR PLANE IN THE PARKING POINT"},
}};

const std::array<Mode2Level, 10> mode2_levels{{
    {200, 2, "WELCOME TO NEW QUENDRAL!"},
    {300, 3, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {400, 4, "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS"},
    {500, 4, "CLEAR ALL CHECKPOINTS IN GIVEN TIME"},
    {600, 5, "PASS FROM ALL CHECKPOINTS IN GIVEN TIME"},
    {700, 6, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {900, 7, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {1000, 8, "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS"},
    {1000, 9, "CLEAR ALL CHECKPOINTS IN GIVEN TIME"},
    {1500, 5, "CLEAR ALL CHECKPOINTS AS SOON AS POSSIBLE"},
}};

template <class Row>
const Row* row(const std::array<Row, 10>& table, int level) {
    if (level < 1 || level > static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(level - 1)];
}

}  // namespace

const Mode1Level* mode1_level(int level) { return row(mode1_levels, level); }
const Mode2Level* mode2_level(int level) { return row(mode2_levels, level); }

}  // namespace nq
