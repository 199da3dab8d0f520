#pragma once
// The level-end scene: the airport at dusk behind a dim veil, the result card (success with the
// level's score, or failure), the coin total, the buttons next / replay / menu / rate and the
// video that pays 500 coins, "Watch replay" of the level just played with the bar of its
// playback, and the loading notice shown while the screen waits on an ad.
#include "driver/replay/playback_opener.h"

#include <functional>

namespace nq {

class Engine;

// The level just played, offered again by the level end.
struct LevelReplaySource {
    std::function<bool()> offered;  // a level has ended since the last one began
    PlaybackOpener open;
};

// Builds the scene into `engine`. Where no earlier scene placed them (a run started in the level
// end), the ads manager, the link manager and the daily-bonus clock are placed here too. With
// `watch`, both result cards offer "Watch replay" of the level just played, and the playback's bar
// waits hidden.
void build_gameend_scene(Engine& engine, const LevelReplaySource& watch = {});

}  // namespace nq
