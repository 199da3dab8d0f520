// The suite's tests make stored keys without a game of their own (the session's, the options'):
// the counts of planes and levels are taken from the built-in data before any test runs.
#include "content/game_data.h"

#include <gtest/gtest.h>

namespace {

class CountedGameData : public ::testing::Environment {
public:
    void SetUp() override { nq::count_game_data(); }
};

[[maybe_unused]] ::testing::Environment* const counted = ::testing::AddGlobalTestEnvironment(new CountedGameData);

}  // namespace
