// The music manager, the quality chooser and the phone frame rate in the real menu scene.
#include "menu/sounds_manager.h"

#include "menu/fps60.h"
#include "menu/menu_world.h"
#include "menu/setting_panel.h"
#include "platform/core/frame_pacing.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

using test::MenuWorld;

// Checks what the menu scene applies from the store as it starts: the music volume, the picture
// quality with its adaptive switch, and the phone frame rate. Values are therefore written before
// start, and app fields such as quality or mobile are set there too. One SoundsManager lives on
// through scene loads and is reached by its Instance, while the SettingPanel is looked up in the
// current scene. This helper reads an object's own flag, because the quality marks are often
// checked with the settings closed.
bool self(const ObjectHandle& h) { return h.alive() && h->shown_self(); }

// With nothing stored the manager picks 0.2, stores it, and sets FirstVolume to 1 so that later
// runs keep the player's value.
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
    // The slider takes over the stored volume one second after it is created, so it cannot be read
    // earlier.
    w.run(1.0);
    EXPECT_FLOAT_EQ(w.menu().SoundSlider->value(), 0.2f);
}

TEST(MusicManager, LaterRunPlaysAtTheStoredVolume) {
    MenuWorld w;
    // Without this flag the start would count as a first run and replace 0.55 with 0.2.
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
    // The play count tells a new track from one that carries on: a change of clip adds one, a
    // reload with the same clip adds none.
    const int plays = track->plays();
    w.engine().load_scene("GamePlay");
    w.game.step(1);
    EXPECT_EQ(SoundsManager::Instance.get(), first) << "it lives through the flight";
    // The loaded scene brings a manager of its own, and only the first may remain, or two tracks
    // could sound at once.
    EXPECT_EQ(w.engine().find_all<SoundsManager>().size(), 1u);
    EXPECT_EQ(track->clip, "music_flight") << "the flight has music of its own";
    EXPECT_TRUE(track->playing());
    EXPECT_EQ(track->plays(), plays + 1);
    w.engine().load_scene("GamePlay");  // a retry: the flight music plays on
    w.game.step(1);
    EXPECT_EQ(track->plays(), plays + 1);
    w.engine().load_scene("GameMenu");
    w.game.step(1);
    EXPECT_EQ(SoundsManager::Instance.get(), first);
    EXPECT_EQ(w.engine().find_all<SoundsManager>().size(), 1u);
    EXPECT_EQ(track->clip, "music_menu");
    EXPECT_TRUE(track->playing());
    // The tracks were swapped on one source without a stop in between.
    EXPECT_EQ(track->stops(), 0);
    EXPECT_FLOAT_EQ(track->volume, 0.2f) << "at the player's volume throughout";
}

TEST(QualitySettings, NeverChosenAppliesLevelOneAndMarksIt) {
    MenuWorld w;
    // Starts from a level other than 1, so that the 1 below can only come from the menu.
    w.app().quality = 0;  // the platform's own default, before the menu applies the stored one
    w.start();
    SettingPanel& q = w.the<SettingPanel>();
    EXPECT_EQ(w.app().quality, 1);
    EXPECT_TRUE(self(q.btn2));
    EXPECT_FALSE(self(q.btn1) || self(q.btn3));
    // The default is applied but not stored, so the key still tells a player who chose from one
    // who did not.
    EXPECT_FALSE(w.store().has_key(saved::QualitySet.name));
}

TEST(QualitySettings, QualityButtonAppliesStoresAndMovesTheMark) {
    MenuWorld w;
    w.start_to_menu();
    SettingPanel& q = w.the<SettingPanel>();
    w.tap("SettingsButton");
    // Buttons count from 1 and levels from 0, so button 3 gives level 2 and button 1 gives level
    // 0.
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
    // A stored 0 is a real choice and must not be taken for a missing key, which would give level
    // 1.
    saved::write(w.store(), saved::QualitySet, 0);
    w.start();
    EXPECT_EQ(w.app().quality, 0);
    EXPECT_TRUE(self(w.the<SettingPanel>().btn1));
}

// The adaptive-quality switch in a running menu, with the window's frame governor fed long frames
// the way the window feeds it (it follows the app's setting on every frame).
TEST(QualitySettings, AdaptiveSwitchIsStoredReadBackAndTurnsTheGovernorOffInARunningGame) {
    // Declared ahead of both worlds, so the folder with the preference file outlasts them.
    test::TempDir dir;
    FrameGovernor governor;
    auto run_long_frames = [&](MenuWorld& w, double seconds) {
        // Two seconds make 120 frames, and each passes the app's current setting on before the
        // frame time is added.
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            w.game.step(1);
            governor.set_enabled(w.app().adaptive_quality());
            governor.add_frame(0.040);  // well over a 60 Hz frame's budget
        }
    };
    {
        MenuWorld w(test::file_config(dir.file("prefs.db")));
        w.start_to_menu();
        SettingPanel& q = w.the<SettingPanel>();
        EXPECT_TRUE(w.app().adaptive_quality()) << "on until the player switches it off";
        EXPECT_TRUE(self(q.adaptiveMark));
        EXPECT_EQ(q.adaptiveText->text, "ON");
        run_long_frames(w, 2.0);
        EXPECT_GT(governor.step(), 0u) << "on: long frames ease the picture off";

        w.tap("SettingsButton");
        w.tap("AdaptiveQualityButton");
        EXPECT_FALSE(w.app().adaptive_quality());
        EXPECT_EQ(saved::read(w.store(), saved::AdaptiveQuality), 0);
        EXPECT_FALSE(self(q.adaptiveMark));
        EXPECT_EQ(q.adaptiveText->text, "OFF");
        run_long_frames(w, 2.0);
        // The step was above 0 a moment ago, so switching off has to bring it back as well as stop
        // it from rising.
        EXPECT_EQ(governor.step(), 0u) << "off: the quality's own picture, however long the frames";
        EXPECT_EQ(w.app().quality, 1) << "the quality level keeps its meaning";
    }
    // The first world has ended with its scope, so this one gets the setting from the file.
    MenuWorld again(test::file_config(dir.file("prefs.db")));
    again.start_to_menu();
    EXPECT_FALSE(again.app().adaptive_quality()) << "read back at the next launch";
    EXPECT_EQ(again.the<SettingPanel>().adaptiveText->text, "OFF");
    again.tap("SettingsButton");
    again.tap("AdaptiveQualityButton");
    EXPECT_TRUE(again.app().adaptive_quality());
    EXPECT_EQ(saved::read(again.store(), saved::AdaptiveQuality), 1);
    run_long_frames(again, 2.0);
    // The governor is the same object and stood at 0 after the off run, so a rise shows that it
    // works again.
    EXPECT_GT(governor.step(), 0u);
}

TEST(FrameRate, PhonesGetTheRaisedTargetDesktopsKeepTheirs) {
    {
        MenuWorld w;
        // Must be set before start, which is when the frame rate is chosen.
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
