#include "platform/audio/audio_device.h"
#include "platform/synth/synth.h"
#include "content/sounds/game_sounds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace nq {
namespace {

// Runs on SDL's dummy output: the mixer really runs, nothing is heard. One-shots that must
// still be playing when asserted on are the long music tracks, so real time cannot end them.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be set before a device opens. The last argument, 1, overwrites a driver already
        // named in the environment, so a developer's own setting cannot send the tests to real
        // speakers.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        install_game_sounds();
    }

    // The callback holds the fixture's this pointer, so a device must not outlive its test; the
    // tests keep theirs in locals. EXPECT is used because gtest's ASSERT macros return without a
    // value and cannot stand in a function that returns one.
    std::unique_ptr<AudioDevice> open(AudioDevice::Options options = {}) {
        auto device = AudioDevice::open([this](const std::string& line) { lines.push_back(line); }, options);
        EXPECT_NE(device, nullptr);
        return device;
    }

    // Grows over the whole test and is not cleared between steps, so expected sizes are running
    // totals.
    std::vector<std::string> lines;
};

AudioDevice::Options with_voices(int n) {
    AudioDevice::Options o;
    o.voices = n;
    return o;
}

TEST_F(AudioDeviceTest, VoicesPlayUntilStoppedAndStaleHandlesTouchNothing) {
    auto audio = open();
    // The first line, if there is one, says why the device is silent; front() on an empty vector
    // would be undefined, hence the check.
    ASSERT_FALSE(audio->is_silent()) << (lines.empty() ? "" : lines.front());

    Voice engine = audio->play("engine_prop", 0.5f, true, 1.3f);
    ASSERT_TRUE(engine.valid());
    EXPECT_TRUE(engine.is_playing());
    // A sane pitch, a NaN and a volume far above 1 in turn: bad values must not end the voice.
    // What the device uses in their place is not pinned here.
    engine.set_pitch(0.7f);
    engine.set_pitch(std::numeric_limits<float>::quiet_NaN());
    engine.set_volume(7.5f);
    EXPECT_TRUE(engine.is_playing());
    engine.stop();
    EXPECT_FALSE(engine.is_playing());

    Voice next = audio->play("truck_engine", 1.0f, true);  // may reuse the freed channel
    // A handle is told from its successor by id, not by channel. Were the ids equal, the stop and
    // the zero volume sent through the old handle below would hit the new voice.
    EXPECT_NE(next.id(), engine.id());
    engine.stop();
    engine.set_volume(0.0f);
    EXPECT_TRUE(next.is_playing());
    EXPECT_TRUE(lines.empty());
}

TEST_F(AudioDeviceTest, UnknownClipStartsNothingAndIsReportedOnce) {
    auto audio = open();
    EXPECT_FALSE(audio->play("chmie").valid());
    EXPECT_FALSE(audio->play("chmie").valid());
    audio->play_music("no_such_track", 1.0f);
    EXPECT_EQ(audio->music(), "");
    // Three failed requests but two lines: the repeated "chmie" adds none, the music track adds
    // its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("chmie"), std::string::npos);
    EXPECT_NE(lines[1].find("no_such_track"), std::string::npos);
}

TEST_F(AudioDeviceTest, FullChannelsStealTheOldestOneShotButNeverALoop) {
    // Three channels are filled by first, loop and second, so third has to take one. The oldest
    // one-shot, first, gives way.
    auto audio = open(with_voices(3));
    Voice first = audio->play("music_menu");
    Voice loop = audio->play("engine_prop", 1.0f, true);
    Voice second = audio->play("music_flight");
    Voice third = audio->play("music_menu");
    EXPECT_FALSE(first.is_playing());
    EXPECT_TRUE(loop.is_playing());
    EXPECT_TRUE(second.is_playing());
    EXPECT_TRUE(third.is_playing());

    // Now loop is the oldest voice of all, yet second goes, being the older of the two one-shots
    // left.
    Voice fourth = audio->play("music_flight");
    EXPECT_FALSE(second.is_playing());
    EXPECT_TRUE(third.is_playing());
    EXPECT_TRUE(fourth.is_playing());
    EXPECT_TRUE(loop.is_playing());
    EXPECT_TRUE(lines.empty());
}

TEST_F(AudioDeviceTest, WhenEveryChannelLoopsNewSoundsAreDroppedWithOneLine) {
    auto audio = open(with_voices(2));
    Voice a = audio->play("engine_jet", 1.0f, true);
    Voice b = audio->play("typing", 1.0f, true);
    // Both channels loop, so there is nothing to steal and play() hands back an invalid voice. Two
    // different clips are dropped, yet only one line is reported.
    EXPECT_FALSE(audio->play("click").valid());
    EXPECT_FALSE(audio->play("chime").valid());
    EXPECT_TRUE(a.is_playing());
    EXPECT_TRUE(b.is_playing());
    EXPECT_EQ(lines.size(), 1u);
    // Stopping a loop frees its channel, so the next one-shot plays again.
    b.stop();
    EXPECT_TRUE(audio->play("music_menu").is_playing());
}

TEST_F(AudioDeviceTest, MusicPlaysOnBesideAnyNumberOfVoices) {
    auto audio = open(with_voices(1));
    audio->play_music("music_menu", 0.5f);
    EXPECT_EQ(audio->music(), "music_menu");
    // Four one-shots compete for the single voice channel. Music that took its channel from the
    // same pool would be pushed out here.
    for (int i = 0; i < 4; ++i) audio->play("music_flight");
    audio->play_music("music_menu", 0.2f);  // the same track again: keeps playing
    audio->play_music("nope", 1.0f);        // an unknown one leaves it playing
    EXPECT_EQ(audio->music(), "music_menu");
    audio->set_music_volume(0.3f);
    audio->play_music("music_flight", 0.3f);
    EXPECT_EQ(audio->music(), "music_flight");
    audio->stop_music();
    EXPECT_EQ(audio->music(), "");
    // Stopping with no music on must be harmless.
    audio->stop_music();
}

// The menu asks for its music on its first frame, before the track can have been made: the
// frame must not wait for it, and the music must start as soon as the track is ready.
TEST_F(AudioDeviceTest, MusicAskedForBeforeItsTrackIsMadeStartsWhenItIsReady) {
    auto audio = open();
    ASSERT_FALSE(audio->is_silent());
    audio->play_music("music_flight", 0.5f);
    EXPECT_EQ(audio->music(), "music_flight") << "named from the request on";
    audio->play_music("music_flight", 0.4f);  // asked again while it is made: still one request
    EXPECT_FALSE(audio->music_sounding()) << "the frame goes on while the warmer opens the track";
    // The game's tracks play as they are made: the warmer opens the stream, a frame starts it.
    for (int i = 0; i < 500 && !audio->music_sounding(); ++i) {
        audio->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(audio->music_sounding());
    EXPECT_EQ(audio->music(), "music_flight");

    // A request that is stopped before its track is ready never starts.
    audio->stop_music();
    audio->play_music("music_menu", 1.0f);
    audio->stop_music();
    clip("music_menu");
    audio->update();
    EXPECT_FALSE(audio->music_sounding());
    EXPECT_EQ(audio->music(), "");
}

// Effects are made ahead; a music track only once it is asked for, so the menu never holds the
// flight's track in memory.
std::atomic<int> made_blip{0}, made_tune_a{0}, made_tune_b{0};
Clip test_tone(std::atomic<int>& made, bool loop) {
    ++made;
    Clip c;
    c.samples.assign(4410, 1000);
    c.loop = loop;
    return c;
}
const ClipRecipe warm_recipes[] = {
    {"tune_a", [] { return test_tone(made_tune_a, true); }, false},
    {"tune_b", [] { return test_tone(made_tune_b, true); }, false},
    {"blip", [] { return test_tone(made_blip, false); }},
};

TEST_F(AudioDeviceTest, MusicTracksAreMadeOnlyOnceAskedFor) {
    set_clip_recipes(warm_recipes);
    {
        auto audio = open();
        ASSERT_FALSE(audio->is_silent());
        audio->play_music("tune_a", 1.0f);
        for (int i = 0; i < 500 && (!audio->music_sounding() || made_blip == 0); ++i) {
            audio->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(audio->music_sounding());
        EXPECT_EQ(made_tune_a, 1);
        EXPECT_EQ(made_blip, 1) << "effects are still made ahead";
        EXPECT_EQ(made_tune_b, 0) << "a track nobody asked for is never made";
        EXPECT_EQ(ready_clip("tune_b"), nullptr);
    }
    install_game_sounds();
}

// Only the music that plays keeps its samples: the track the music channel played before is
// handed back once it has faded out, and made again when it is asked for again.
TEST_F(AudioDeviceTest, TrackThatNoLongerPlaysIsHandedBackAndMadeAgainWhenAskedFor) {
    set_clip_recipes(warm_recipes);
    {
        auto audio = open();
        ASSERT_FALSE(audio->is_silent());
        auto play_until_sounding = [&](const char* track) {
            audio->play_music(track, 1.0f);
            for (int i = 0; i < 500 && audio->music() == track && !audio->music_sounding(); ++i) {
                audio->update();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(audio->music_sounding()) << track;
        };
        const int made_a = made_tune_a;
        play_until_sounding("tune_a");
        EXPECT_EQ(made_tune_a, made_a + 1);
        play_until_sounding("tune_b");
        for (int i = 0; i < 100 && ready_clip("tune_a") != nullptr; ++i) {
            audio->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(ready_clip("tune_a"), nullptr) << "the menu's track is not kept through a flight";
        ASSERT_NE(ready_clip("tune_b"), nullptr);
        EXPECT_FALSE(ready_clip("tune_b")->empty());

        play_until_sounding("tune_a");
        EXPECT_EQ(made_tune_a, made_a + 2) << "made again for its second turn";
        EXPECT_EQ(audio->music(), "tune_a");

        // Stopped, the track is handed back too; an effect never is.
        audio->stop_music();
        for (int i = 0; i < 100 && ready_clip("tune_a") != nullptr; ++i) {
            audio->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(ready_clip("tune_a"), nullptr);
        EXPECT_FALSE(forget_clip("blip"));
        clip("blip");
        EXPECT_NE(ready_clip("blip"), nullptr);
    }
    install_game_sounds();
}

TEST_F(AudioDeviceTest, MasterVolumeReachesTheMixerInRange) {
    auto audio = open();
    struct Case {
        float asked, held;
    };
    const Case cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f},  {1.0f, 1.0f},
                          {7.5f, 1.0f},   {-3.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        audio->set_master_volume(c.asked);
        EXPECT_NEAR(audio->master_volume(), c.held, 1.0 / 128) << c.asked;
    }
}

TEST_F(AudioDeviceTest, PausedSoundsHoldTheirPlaceAndNewOnesWaitWithThem) {
    auto audio = open();
    Voice loop = audio->play("engine_prop", 1.0f, true);
    audio->play_music("music_menu", 1.0f);
    audio->pause_all();
    // A paused voice still counts as playing, so is_playing() cannot be used to detect a pause.
    EXPECT_TRUE(loop.is_playing());
    Voice during = audio->play("music_flight");
    EXPECT_TRUE(during.is_playing());
    audio->resume_all();
    EXPECT_TRUE(loop.is_playing());
    EXPECT_TRUE(during.is_playing());
    EXPECT_EQ(audio->music(), "music_menu");
}

TEST_F(AudioDeviceTest, DeviceThatCannotOpenIsSilentAndAcceptsEverything) {
    AudioDevice::Options missing;
    // A name that matches no output makes the opening fail, yet open() still returns a usable,
    // silent device instead of null.
    missing.device_name = "no such output device";
    auto audio = open(missing);
    ASSERT_TRUE(audio->is_silent());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound"), std::string::npos);

    Voice v = audio->play("engine_prop", 1.0f, true);
    EXPECT_FALSE(v.valid());
    EXPECT_FALSE(v.is_playing());
    v.set_pitch(2.0f);
    v.stop();
    audio->prepare("music_menu");
    audio->play_music("music_menu", 0.4f);
    // Even in silence the device remembers the requested music and master volume, so callers can
    // read back what they set.
    EXPECT_EQ(audio->music(), "music_menu");
    audio->set_master_volume(0.5f);
    EXPECT_FLOAT_EQ(audio->master_volume(), 0.5f);
    audio->pause_all();
    audio->resume_all();
    audio->stop_music();
    // The failed opening was reported once; nothing asked of the silent device since then may add
    // a line.
    EXPECT_EQ(lines.size(), 1u);

    audio.reset();  // a failed open leaves the mixer free for the next
    EXPECT_FALSE(open()->is_silent());
}

TEST_F(AudioDeviceTest, SecondDeviceIsSilentWhileTheFirstIsOpen) {
    auto first = open();
    auto second = open();
    EXPECT_FALSE(first->is_silent());
    EXPECT_TRUE(second->is_silent());
    EXPECT_EQ(lines.size(), 1u);
    // Closing the silent second device must leave the mixer to the first, which still has to play.
    // Only closing the first frees the mixer for a third.
    second.reset();
    EXPECT_TRUE(first->play("engine_jet", 1.0f, true).is_playing());
    first.reset();
    EXPECT_FALSE(open()->is_silent());
}

}  // namespace
}  // namespace nq
