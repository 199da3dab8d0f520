#pragma once
// Every sound and music track of the game, synthesised in code as 16-bit PCM at 44100 Hz: no
// recorded files ship with the game. Output is the same on every run and machine.
#include "platform/synth/synth.h"

#include <span>

namespace nq {

// Hands the game's clips to the synthesiser; the game does this once as it starts.
void install_game_sounds();

}  // namespace nq
