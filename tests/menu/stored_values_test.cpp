// Stored values the menu's writers never produce (a damaged or hand-edited store) each have a
// defined outcome: nothing is read outside a list and the menu still plays through.
#include "menu/menu_world.h"
#include "menu/setting_panel.h"
#include "menu/sounds_manager.h"

#include <gtest/gtest.h>

#include <functional>

namespace nq {
namespace {

using test::MenuWorld;

// Each case puts a damaged value into the store before the menu starts, so it is read by the
// normal loading code, and then checks one outcome with the hangar open. The shared test body goes
// on from there through mode, weather and level to the flight. A check must therefore leave an
// owned plane on the stand, because the next tap is on the select button. The text in what names
// the case when the last step fails.
struct StoredCase {
    const char* what;
    std::function<void(PrefStore&)> store;
    std::function<void(MenuWorld&)> check;  // after the main menu is up and the hangar opened
};

// Counts the buttons' own flags, since the level panel is not open yet when the checks run.
int open_levels(MenuWorld& w) {
    int n = 0;
    for (const ObjectHandle& b : w.levels().LevelBtns) n += b->shown_self() ? 1 : 0;
    return n;
}

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, HaveADefinedOutcome) {
    const StoredCase& c = GetParam();
    MenuWorld w;
    c.store(w.store());
    w.start_to_menu();
    w.tap("PlayButton");
    c.check(w);
    // And the menu still goes all the way to the flight.
    w.tap("SelectPlaneButton");
    w.tap("Mode1Button");
    w.tap("ClearWeatherButton");
    w.tap("LevelButton1");
    // A timeout gives -1, which is below 3.98 and so fails the same comparison as a flight that
    // starts too early.
    EXPECT_GE(w.seconds_until([&] { return w.engine().scene_name() == "GamePlay"; }), 4.0 - MenuWorld::dt) << c.what;
}

const StoredCase stored_cases[] = {
    {"plane 57", [](PrefStore& s) { saved::write(s, saved::SelectIem, 57); },
     [](MenuWorld& w) {
         EXPECT_EQ(w.hangar().PlaneCounter, 0);
         EXPECT_EQ(saved::read(w.store(), saved::SelectIem), 0) << "the hangar stores the plane it shows";
     }},
    {"level 11 done in mode 1",
     [](PrefStore& s) {
         saved::write(s, saved::SelectMode, 1);
         // Eleven levels done would open a twelfth; the count stops at the ten buttons there are.
         saved::write(s, saved::HighestLevelM1, 11);
     },
     [](MenuWorld& w) { EXPECT_EQ(open_levels(w), 10); }},
    {"mode 7",
     [](PrefStore& s) {
         // No mode matches, so nothing opens, not even the levels of mode 1. Tapping Mode1Button
         // later stores a valid mode and makes level 1 reachable.
         saved::write(s, saved::SelectMode, 7);
         saved::write(s, saved::HighestLevelM1, 5);
     },
     [](MenuWorld& w) { EXPECT_EQ(open_levels(w), 0); }},
    {"volume 7.5",
     [](PrefStore& s) {
         saved::write(s, saved::FirstVolume, 1.0f);
         saved::write(s, saved::Volume, 7.5f);
     },
     [](MenuWorld& w) {
         EXPECT_EQ(SoundsManager::Instance->music()->volume, 1.0f);
         EXPECT_EQ(w.menu().SoundSlider->value(), 1.0f);
     }},
    {"volume not a number",
     [](PrefStore& s) {
         saved::write(s, saved::FirstVolume, 1.0f);
         // Text under a key that is read as a number: the result is 0 and silence, not the
         // first-run 0.2.
         s.set_string(saved::Volume.name, "loud");
     },
     [](MenuWorld&) { EXPECT_EQ(SoundsManager::Instance->music()->volume, 0.0f); }},
    {"quality 9", [](PrefStore& s) { saved::write(s, saved::QualitySet, 9); },
     [](MenuWorld& w) {
         EXPECT_EQ(w.app().quality, 2) << "the platform holds it to its range";
         const SettingPanel& q = w.the<SettingPanel>();
         // The marks follow the stored 9, which fits no button, although level 2 is in force.
         EXPECT_FALSE(q.btn1->shown_self() || q.btn2->shown_self() || q.btn3->shown_self());
     }},
    {"quality -3", [](PrefStore& s) { saved::write(s, saved::QualitySet, -3); },
     [](MenuWorld& w) { EXPECT_EQ(w.app().quality, 0); }},
    {"a debt of coins", [](PrefStore& s) { saved::write(s, saved::TotalCash, -50); },
     [](MenuWorld& w) {
         w.tap("NextPlaneButton");
         w.tap("BuyPlaneButton");
         // A negative balance is less than the price, so the purchase is refused and the debt
         // stays as it was.
         EXPECT_EQ(w.cash(), -50);
         EXPECT_EQ(w.store().get_int("UnlockItem2"), 0);
         // Back to the first plane, which is owned, so that the shared steps find the select
         // button.
         w.tap("PreviousPlaneButton");
     }},
    {"ownership flag 7", [](PrefStore& s) { s.set_int("UnlockItem2", 7); },
     [](MenuWorld& w) {
         w.tap("NextPlaneButton");
         EXPECT_TRUE(w.hangar().selectBtn->shown_self()) << "any non-zero flag is owned";
         w.tap("PreviousPlaneButton");
     }},
};

// Turns each entry into a test with its own world, so one damaged store cannot affect the next.
INSTANTIATE_TEST_SUITE_P(OutOfRange, StoredValues, ::testing::ValuesIn(stored_cases));

}  // namespace
}  // namespace nq
