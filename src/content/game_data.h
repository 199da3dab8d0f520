#pragma once
// The counts the game's data gives: how many planes the hangar has (the built-in copy of
// assets/planes.json) and how many levels each mode has (the built-in copy of its level file).
// The stored keys of the planes and the levels are made from these.
namespace nq {

// Counts the built-in data and hands the counts to the session's keys. Called once before the
// game or the preference command uses a key; calling it again changes nothing. A built-in copy
// that cannot be read stops the program with the reason.
void count_game_data();

}  // namespace nq
