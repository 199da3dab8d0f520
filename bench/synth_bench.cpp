// Cost of synthesising each clip, and of the sound-effect set the game builds at start-up
// (the music tracks are synthesised on first use). Also the mixing-thread cost of voices.
#include "platform/audio/resampler.h"
#include "platform/synth/synth.h"
#include "content/sounds/game_sounds.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// The game's clips, handed in before main() runs the benchmarks.
const bool sounds_installed = (nq::install_game_sounds(), true);

void render_one(benchmark::State& state, std::string_view name) {
    for (auto _ : state) {
        nq::Clip c = nq::render_clip(name);
        benchmark::DoNotOptimize(c.samples.data());
    }
    state.counters["clip_s"] = nq::clip(name).seconds();
}

void BM_SoundEffectSet(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : nq::clip_names()) {
            if (name.starts_with("music_")) continue;
            nq::Clip c = nq::render_clip(name);
            benchmark::DoNotOptimize(c.samples.data());
        }
    }
}
BENCHMARK(BM_SoundEffectSet)->Unit(benchmark::kMillisecond);

// One mixing pass of 1024 frames for 16 pitched voices, as the audio thread runs it.
void BM_MixSixteenPitchedVoices(benchmark::State& state) {
    const nq::Clip& engine = nq::clip("engine_prop");
    std::vector<nq::Resampler> voices;
    for (int i = 0; i < 16; ++i) voices.emplace_back(engine.samples, engine.channels, true);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        for (std::size_t i = 0; i < voices.size(); ++i) voices[i].render(out, 2, 0.8 + 0.05 * static_cast<double>(i));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixSixteenPitchedVoices)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (std::string_view name : nq::clip_names()) {
        benchmark::RegisterBenchmark(("BM_RenderClip/" + std::string(name)).c_str(), render_one, name)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
