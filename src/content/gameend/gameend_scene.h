#pragma once
// The level-end scene: the airport at dusk behind a dim veil, the result card (success with the
// level's score, or failure), the coin total, the buttons next / replay / menu / rate and the
// video that pays 500 coins, and the loading notice shown while the screen waits on an ad.
namespace nq {

class Engine;

// Builds the scene into `engine`. Where no earlier scene placed them (a run started in the level
// end), the ads manager, the link manager and the daily-bonus clock are placed here too.
void build_gameend_scene(Engine& engine);

}  // namespace nq
