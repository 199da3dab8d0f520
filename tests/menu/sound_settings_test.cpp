// The settings' SOUND card: the effects volume kept in the store at once and read back at the next
// launch; every sound of the game follows it, the music keeps the music volume; a stored value out
// of range is held to 0..1.
#include "menu_world.h"

#include "platform/audio/audio_system.h"
#include "platform/core/null_audio.h"
#include "session/sound_switch.h"

#include <cmath>

namespace nq::test {
namespace {

// Every effect the scene is playing sounds at its own volume times `effects`; the music at its own.
void expect_gains(Engine& engine, const NullAudio& audio, float effects) {
    int effects_heard = 0;
    for (const SoundSource* s : engine.find_all<SoundSource>()) {
        if (!s->playing()) continue;
        if (s->music) {
            EXPECT_FLOAT_EQ(audio.music_volume(), s->volume) << "the music keeps its own volume";
            continue;
        }
        bool found = false;
        for (const AudioCall& c : audio.calls()) {
            const NullAudio::VoiceState* v = c.op == AudioCall::Op::play ? audio.voice(c.voice) : nullptr;
            if (!v || !v->playing || v->clip != s->clip || std::fabs(v->volume - s->volume * effects) > 1e-5f) continue;
            found = true;
        }
        EXPECT_TRUE(found) << s->clip << " at " << s->volume << " should sound at " << s->volume * effects;
        ++effects_heard;
    }
    EXPECT_GT(effects_heard, 0) << "some effect must be playing to show the gain";
}

TEST(SoundSettings, EveryEffectFollowsTheEffectsVolumeAndTheMusicDoesNot) {
    NullAudio audio;  // outlives the world, whose engine holds its system
    AudioSystem system(audio);
    MenuWorld w;
    w.engine().add_system(&system);
    saved::write(w.store(), saved::FirstVolume, 1.0f);
    saved::write(w.store(), saved::Volume, 0.8f);
    saved::write(w.store(), saved::EffectsVolume, 0.5f);
    w.start_to_menu();
    w.tap("SettingsButton");
    w.run(0.05);
    EXPECT_FLOAT_EQ(audio.music_volume(), 0.8f);
    expect_gains(w.engine(), audio, 0.5f);  // the settings' click, at half

    w.tap("SoundSettingsButton");
    ASSERT_TRUE(w.shown("SoundCard"));
    EXPECT_EQ(w.text_of("EffectsValue"), "50%");
    EXPECT_FLOAT_EQ(w.engine().find("EffectsSlider")->get<Slider>()->value(), 0.5f);
    w.engine().find("EffectsSlider")->get<Slider>()->set_value(0.2f);
    w.run(0.05);
    EXPECT_FLOAT_EQ(saved::read(w.store(), saved::EffectsVolume), 0.2f);
    EXPECT_EQ(w.text_of("EffectsValue"), "20%");
    expect_gains(w.engine(), audio, 0.2f);  // the sounds already playing follow at once
    EXPECT_FLOAT_EQ(audio.music_volume(), 0.8f);
    w.tap("SoundCloseButton");
    EXPECT_FALSE(w.shown("SoundCard"));
    EXPECT_TRUE(w.shown("SettingCard")) << "back on the settings, whose rows are as they were";
    EXPECT_FLOAT_EQ(w.engine().find("MusicSlider")->get<Slider>()->value(), 0.8f);
    w.engine().remove_system(&system);
}

TEST(SoundSettings, TheFlightsSoundsPlayAtTheStoredEffectsVolume) {
    GameConfig config;
    config.store_values = {{std::string(saved::EffectsVolume.name), PrefType::Float, "0.25"},
                           {std::string(saved::SelectMode.name), PrefType::Int, "1"},
                           {std::string(saved::SelectLevel.name), PrefType::Int, "3"}};
    NullAudio audio;
    AudioSystem system(audio);
    GameWorld w{config};
    w.engine().add_system(&system);
    w.game.start("GamePlay");
    auto effect_playing = [&w] {
        for (const SoundSource* s : w.engine().find_all<SoundSource>())
            if (s->playing() && !s->music) return true;
        return false;
    };
    ASSERT_GE(w.seconds_until(effect_playing, 20.0, GameWorld::Clock::game), 0.0);
    w.run(0.05);
    EXPECT_FLOAT_EQ(w.engine().effects_volume(), 0.25f);
    expect_gains(w.engine(), audio, 0.25f);
    w.engine().remove_system(&system);
}

TEST(SoundSettings, AStoredEffectsVolumeOutOfRangeIsHeldToIt) {
    struct Case {
        float stored;
        float read;
    };
    for (const Case c : {Case{7.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 1.0f}, Case{0.3f, 0.3f}}) {
        auto store = PrefStore::in_memory();
        saved::write(*store, saved::EffectsVolume, c.stored);
        EXPECT_FLOAT_EQ(stored_effects_volume(*store), c.read) << c.stored;
    }
    EXPECT_FLOAT_EQ(stored_effects_volume(*PrefStore::in_memory()), 1.0f) << "absent: full";
    EXPECT_EQ(saved::key_type("EffectsVolume"), PrefType::Float);
}

}  // namespace
}  // namespace nq::test
