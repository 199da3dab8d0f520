#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <set>

namespace nq::saved {
namespace {

TEST(SavedState, EmptyStoreAnswersEveryDefault) {
    auto store = PrefStore::in_memory();
    EXPECT_EQ(read(*store, QualitySet), 1);  // the middle quality on a first launch
    EXPECT_EQ(read(*store, AdsStatus), 0);
    EXPECT_EQ(read(*store, SelectMode), 0);
    EXPECT_EQ(read(*store, TotalCash), 0);
    EXPECT_EQ(read(*store, Volume), 0.0f);
    EXPECT_EQ(read(*store, Gdpr), "");
    EXPECT_EQ(read(*store, DAILY_BONUS_LAST_TIME_), "");
    for (const auto& plane : plane_keys()) EXPECT_EQ(read(*store, plane), 0) << plane.name;
}

TEST(SavedState, KeysKeepTheTypeTheyAreListedWith) {
    auto store = PrefStore::in_memory();
    write(*store, Volume, 0.2f);
    write(*store, QualitySet, 2);
    write(*store, Gdpr, "ShowRelevant");
    EXPECT_EQ(read(*store, Volume), 0.2f);
    EXPECT_EQ(read(*store, QualitySet), 2);
    EXPECT_EQ(read(*store, Gdpr), "ShowRelevant");
    EXPECT_EQ(store->get_int(Volume.name, -1), -1);  // a float key is never an int

    std::set<std::string_view> names;
    for (const auto& e : store->entries()) EXPECT_EQ(key_type(e.key), e.type) << e.key;
    for (const auto& k : all_keys()) EXPECT_TRUE(names.insert(k.name).second) << "listed twice: " << k.name;
    EXPECT_EQ(key_type("SelectItem"), std::nullopt);
}

// Saved files from earlier versions use these names; a "corrected" spelling would lose the player's planes.
TEST(SavedState, EachControlsCardIsRememberedOnItsOwnUntilForgotten) {
    auto store = PrefStore::in_memory();
    for (auto scheme : {ControlScheme::Keyboard, ControlScheme::Touch, ControlScheme::Gamepad})
        EXPECT_TRUE(controls_card_due(*store, scheme));
    mark_controls_card_shown(*store, ControlScheme::Keyboard);
    EXPECT_FALSE(controls_card_due(*store, ControlScheme::Keyboard));
    EXPECT_TRUE(controls_card_due(*store, ControlScheme::Touch));
    EXPECT_EQ(key_type("ControlsCardKeyboard"), PrefType::Int);

    // a stray value in the store is "not shown yet": the cards come up again, nothing breaks
    for (int stray : {57, -3, 16}) {
        write(*store, ControlsCardGamepad, stray);
        EXPECT_TRUE(controls_card_due(*store, ControlScheme::Gamepad)) << stray;
        EXPECT_TRUE(controls_card_due(*store, ControlScheme::Gamepad, 4)) << stray;
    }

    forget_controls_cards(*store);
    EXPECT_TRUE(controls_card_due(*store, ControlScheme::Keyboard));
}

// Each activity's card of a way of playing comes once: walking, taxiing, driving and flying each
// have their bit in the way's key. A store from before holds 1 for a card once shown: the walking
// card has come, the others are still due.
TEST(SavedState, ControlsCardsAreRememberedPerActivityAndOldStoresStillRead) {
    auto store = PrefStore::in_memory();
    write(*store, ControlsCardTouch, 1);  // as an earlier version left it
    EXPECT_FALSE(controls_card_due(*store, ControlScheme::Touch, 1));
    for (int activity : {2, 3, 4}) EXPECT_TRUE(controls_card_due(*store, ControlScheme::Touch, activity)) << activity;
    EXPECT_FALSE(controls_card_due(*store, ControlScheme::Touch)) << "a card of the way has come";

    mark_controls_card_shown(*store, ControlScheme::Keyboard, 4);
    mark_controls_card_shown(*store, ControlScheme::Keyboard, 2);
    EXPECT_EQ(read(*store, ControlsCardKeyboard), 0b1010);
    EXPECT_TRUE(controls_card_due(*store, ControlScheme::Keyboard, 1));
    EXPECT_FALSE(controls_card_due(*store, ControlScheme::Keyboard, 2));
    EXPECT_FALSE(controls_card_due(*store, ControlScheme::Keyboard, 4));
    EXPECT_TRUE(controls_card_due(*store, ControlScheme::Gamepad, 4)) << "each way on its own";
    for (int nothing : {0, 5, -1}) EXPECT_FALSE(controls_card_due(*store, ControlScheme::Keyboard, nothing));

    forget_controls_cards(*store);
    for (int activity : {1, 2, 3, 4}) EXPECT_TRUE(controls_card_due(*store, ControlScheme::Keyboard, activity));
}

TEST(SavedState, PlaneKeysKeepTheirSavedNames) {
    const char* saved_names[] = {"UnlockItem1",     "UnlockItem2",     "UnlockItem3",     "UnlockItemItem4",
                                 "UnlockItemItem5", "UnlockItemItem6", "UnlockItemItem7", "UnlockItem8",
                                 "UnlockItem9",     "UnlockItem10"};
    ASSERT_GE(plane_count(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(plane_key(i)) << i;
        EXPECT_EQ(plane_key(i)->name, saved_names[i]);
    }
    EXPECT_EQ(SelectIem.name, "SelectIem");
    EXPECT_EQ(plane_key(plane_count()), std::nullopt);
    EXPECT_EQ(plane_key(57), std::nullopt);
    EXPECT_EQ(plane_key(-1), std::nullopt);
}

// The keys follow the counts the data gives: a twelfth plane is "UnlockItem12", a level 11
// "BestStarsM1L11", and every key the game knows is listed once, the saved spellings kept.
TEST(SavedState, KeysAreMadeFromTheCountsOfPlanesAndLevels) {
    const Counts shipped = counts();
    set_counts({12, {11, 10}});
    EXPECT_EQ(plane_key(11)->name, "UnlockItem12");
    EXPECT_EQ(plane_key(4)->name, "UnlockItemItem5");
    EXPECT_EQ(plane_key(12), std::nullopt);
    EXPECT_EQ(stars_key(1, 11)->name, "BestStarsM1L11");
    EXPECT_EQ(stars_key(2, 1)->name, "BestStarsM2L1");
    EXPECT_EQ(stars_key(2, 11), std::nullopt);
    EXPECT_EQ(all_keys().size(), 8u + 12u + 23u + 21u);  // the run's keys, the planes, the settings, the stars
    EXPECT_EQ(key_type("UnlockItem12"), PrefType::Int);
    EXPECT_EQ(key_type("BestStarsM1L11"), PrefType::Int);
    set_counts({10, {10, 10}});
    EXPECT_EQ(key_type("BestStarsM1L11"), std::nullopt);
    EXPECT_EQ(all_keys().size(), 61u);
    set_counts(shipped);
}

TEST(SavedState, SceneNamesAndIndicesReachTheSameScene) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"GameMenu", 0},
        {"GamePlay", 1},
        {"GameEnd", 2},
        {"0", 0},
        {"1", 1},
        {"2", 2},
        {"3", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"gameplay", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"1e0", std::nullopt},
        {"4294967297", std::nullopt},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(scene_index(text), index) << '"' << text << '"';
    for (SceneId id : {SceneId::GameMenu, SceneId::GamePlay, SceneId::GameEnd})
        EXPECT_EQ(scene_index(scene_name(id)), static_cast<int>(id));
}

}  // namespace
}  // namespace nq::saved
