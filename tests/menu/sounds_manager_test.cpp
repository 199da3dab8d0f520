// The music manager, the quality chooser and the phone frame rate in the real menu scene.
#include "menu/sounds_manager.h"

#include "menu/fps60.h"
#include "menu/menu_world.h"
#include "menu/setting_panel.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::MenuWorld;

bool self(const ObjectHandle& h) { return h.alive() && h->shown_self(); }

TEST(MusicManager, FirstRunPlaysAtPointTwoAndTheSliderShowsIt) {
    MenuWorld w;
    w.start();
    SoundsManager* music = SoundsManager::Instance.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->music(), nullptr);
    EXPECT_TRUE(music->music()->playing());
    EXPECT_TRUE(music->music()->music && music->music()->loop);
    EXPECT_FLOAT_EQ(music->music()->volume, 0.2f);
    EXPECT_FLOAT_EQ(saved::read(w.store(), saved::Volume), 0.2f);
    EXPECT_EQ(saved::read(w.store(), saved::FirstVolume), 1.0f);
    w.run(1.0);
    EXPECT_FLOAT_EQ(w.menu().SoundSlider->value(), 0.2f);
}

TEST(MusicManager, LaterRunPlaysAtTheStoredVolume) {
    MenuWorld w;
    saved::write(w.store(), saved::FirstVolume, 1.0f);
    saved::write(w.store(), saved::Volume, 0.55f);
    w.start();
    EXPECT_FLOAT_EQ(SoundsManager::Instance->music()->volume, 0.55f);
    EXPECT_FLOAT_EQ(saved::read(w.store(), saved::Volume), 0.55f);
}

TEST(MusicManager, EachSceneBringsItsTrackToTheOneManagerAndTheSameTrackPlaysOn) {
    MenuWorld w;
    w.start_to_menu();
    SoundsManager* first = SoundsManager::Instance.get();
    SoundSource* track = first->music();
    EXPECT_EQ(track->clip, "music_menu");
    const int plays = track->plays();
    w.engine().load_scene("GamePlay");
    w.game.step(1);
    EXPECT_EQ(SoundsManager::Instance.get(), first) << "it lives through the flight";
    EXPECT_EQ(w.engine().find_all<SoundsManager>().size(), 1u);
    EXPECT_EQ(track->clip, "music_flight") << "the flight has music of its own";
    EXPECT_TRUE(track->playing());
    EXPECT_EQ(track->plays(), plays + 1);
    w.engine().load_scene("GamePlay");   // a retry: the flight music plays on
    w.game.step(1);
    EXPECT_EQ(track->plays(), plays + 1);
    w.engine().load_scene("GameMenu");
    w.game.step(1);
    EXPECT_EQ(SoundsManager::Instance.get(), first);
    EXPECT_EQ(w.engine().find_all<SoundsManager>().size(), 1u);
    EXPECT_EQ(track->clip, "music_menu");
    EXPECT_TRUE(track->playing());
    EXPECT_EQ(track->stops(), 0);
    EXPECT_FLOAT_EQ(track->volume, 0.2f) << "at the player's volume throughout";
}

TEST(QualitySettings, NeverChosenAppliesLevelOneAndMarksIt) {
    MenuWorld w;
    w.app().quality = 0;   // the platform's own default, before the menu applies the stored one
    w.start();
    SettingPanel& q = w.the<SettingPanel>();
    EXPECT_EQ(w.app().quality, 1);
    EXPECT_TRUE(self(q.btn2));
    EXPECT_FALSE(self(q.btn1) || self(q.btn3));
    EXPECT_FALSE(w.store().has_key(saved::QualitySet.name));
}

TEST(QualitySettings, QualityButtonAppliesStoresAndMovesTheMark) {
    MenuWorld w;
    w.start_to_menu();
    SettingPanel& q = w.the<SettingPanel>();
    w.tap("SettingsButton");
    w.tap("QualityButton3");
    EXPECT_EQ(w.app().quality, 2);
    EXPECT_EQ(saved::read(w.store(), saved::QualitySet), 2);
    EXPECT_TRUE(self(q.btn3));
    EXPECT_FALSE(self(q.btn1) || self(q.btn2));
    w.tap("QualityButton1");
    EXPECT_EQ(w.app().quality, 0);
    EXPECT_TRUE(self(q.btn1));
    EXPECT_FALSE(self(q.btn3));
}

TEST(QualitySettings, StoredChoiceIsAppliedAtTheNextStart) {
    MenuWorld w;
    saved::write(w.store(), saved::QualitySet, 0);
    w.start();
    EXPECT_EQ(w.app().quality, 0);
    EXPECT_TRUE(self(w.the<SettingPanel>().btn1));
}

TEST(FrameRate, PhonesGetTheRaisedTargetDesktopsKeepTheirs) {
    {
        MenuWorld w;
        w.app().mobile = true;
        w.start();
        EXPECT_EQ(w.app().frame_rate, FPS60::mobile_frame_rate);
    }
    MenuWorld w;
    w.start();
    EXPECT_EQ(w.app().frame_rate, -1);
}

}  // namespace
}  // namespace nq
