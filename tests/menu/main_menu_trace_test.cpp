// The trace line that start-up timing reads: it comes once, when the main menu shows.
#include "menu_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace nq::test {
namespace {

TEST(MainMenuTrace, SaysOnceWhenTheMainMenuShows) {
    MenuWorld w;
    w.start();
    w.run(MenuWorld::loading_seconds - 0.1);
    EXPECT_EQ(w.count("menu main menu shown"), 0) << "still loading";
    EXPECT_FALSE(w.shown("MainMenuPannel"));
    w.run(0.2);
    EXPECT_TRUE(w.shown("MainMenuPannel"));
    ASSERT_EQ(w.count("menu main menu shown"), 1);
    const auto line = std::find_if(w.trace.begin(), w.trace.end(), [](const std::string& l) {
        return l.find("menu main menu shown") != std::string::npos;
    });
    EXPECT_EQ(*line, "5.00 menu main menu shown") << "after the 2 + 3 s of loading";
}

}  // namespace
}  // namespace nq::test
