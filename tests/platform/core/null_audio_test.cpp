/*
 * Checks the silent audio backend from both sides: the call log keeps the values the game asked
 * for, while the voice state holds them limited as a device would, and Voice handles pass their
 * calls on to the backend that made them.
 */
#include "platform/core/null_audio.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(NullAudio, RecordsCallsAsAskedAndStateAsPlayed) {
    NullAudio audio;
    AudioBackend& backend = audio;
    Voice engine = backend.play("engine_prop", 0.8f, true, 1.0f);
    Voice chime = backend.play("chime", 3.0f);
    engine.set_pitch(9.0f);
    backend.set_master_volume(0.0f);
    backend.play_music("music_menu", 0.2f);

    // Entries follow call order: the two plays, the pitch, the master volume, the music.
    ASSERT_EQ(audio.calls().size(), 5u);
    EXPECT_EQ(audio.calls()[1].op, AudioCall::Op::play);
    EXPECT_EQ(audio.calls()[1].clip, "chime");
    EXPECT_FLOAT_EQ(audio.calls()[1].value, 3.0f);  // as the game asked
    EXPECT_EQ(audio.calls()[2].voice, engine.id());
    EXPECT_EQ(audio.plays_of("chime"), 1);
    EXPECT_EQ(audio.count(AudioCall::Op::set_pitch), 1);

    ASSERT_NE(audio.voice(chime.id()), nullptr);
    EXPECT_FLOAT_EQ(audio.voice(chime.id())->volume, 1.0f);  // as a device plays it
    EXPECT_FLOAT_EQ(audio.voice(engine.id())->pitch, max_pitch);
    EXPECT_FLOAT_EQ(audio.master_volume(), 0.0f);
    EXPECT_EQ(audio.music(), "music_menu");
    EXPECT_FLOAT_EQ(audio.music_volume(), 0.2f);
}

TEST(NullAudio, OneShotsEndOnRequestLoopsOnlyWhenStopped) {
    NullAudio audio;
    Voice loop = audio.play("typing", 1.0f, true);
    Voice shot = audio.play("click");
    // Ending this way is not logged as a stop, so the count below stays at 1.
    audio.finish_one_shots();
    EXPECT_TRUE(loop.is_playing());
    EXPECT_FALSE(shot.is_playing());
    loop.stop();
    EXPECT_FALSE(loop.is_playing());

    Voice none;
    none.stop();
    none.set_volume(1.0f);
    EXPECT_FALSE(none.is_playing());
    EXPECT_FALSE(audio.voice_playing(12345));
    EXPECT_EQ(audio.count(AudioCall::Op::stop), 1);  // the empty handle reached nothing
}

}  // namespace
}  // namespace nq
