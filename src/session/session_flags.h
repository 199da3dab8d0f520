#pragma once
// The session's process-wide values: what the flight session leaves for the level end to read.
// They live for the whole run, across scene loads; the gameplay controller's class-wide flags
// are these same values.
namespace nq {

struct SessionFlags {
    static bool LevelCompleted;    // the level was won
    static int levelCheckPoint;    // checkpoints that win the level
    static int TotalCheckPoints;   // shown after the "/" of every checkpoint counter
    static int LevelScore;         // coins the level end pays on success
};

}  // namespace nq
