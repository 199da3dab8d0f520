// The audio system plays what the scene's sound sources ask for, from where they ask for it.
#include "platform/audio/audio_system.h"

#include "platform/core/null_audio.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(AudioSystemPan, SourceStartsWhereItsPanPutsItAndAMiddleSourceSetsNoPan) {
    Engine engine;
    NullAudio audio;
    AudioSystem system(audio);
    engine.add_system(&system);
    SoundSource& right = engine.create("right").add<SoundSource>();
    right.clip = "chime";
    right.pan = 0.7f;
    SoundSource& middle = engine.create("middle").add<SoundSource>();
    middle.clip = "chime";
    right.play();
    middle.play();
    engine.frame(1.0f / 60.0f);

    ASSERT_EQ(audio.count(AudioCall::Op::play), 2);
    ASSERT_EQ(audio.count(AudioCall::Op::set_pan), 1);
    for (const AudioCall& c : audio.calls())
        if (c.op == AudioCall::Op::set_pan) {
            ASSERT_NE(audio.voice(c.voice), nullptr);
            EXPECT_FLOAT_EQ(audio.voice(c.voice)->pan, 0.7f);
        }

    right.pan = 7.5f;  // out of range: as far right as it goes
    right.play();
    engine.frame(1.0f / 60.0f);
    ASSERT_EQ(audio.count(AudioCall::Op::set_pan), 2);
    VoiceId last = no_voice;
    for (const AudioCall& c : audio.calls())
        if (c.op == AudioCall::Op::set_pan) last = c.voice;
    EXPECT_FLOAT_EQ(audio.voice(last)->pan, 1.0f);
}

}  // namespace
}  // namespace nq
