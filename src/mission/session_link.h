#pragma once
// The flight session's controller as the mission objects reach it: GameManager::Instance, the
// class-wide session flags (LevelCompleted, levelCheckPoint, TotalCheckPoints) and its commands.
// Until the flight session joins this tree, the mission tests' stand-in declares the same names.
#if __has_include("session/game_manager.h")
#include "session/game_manager.h"
#else
#include "../../tests/mission/game_manager_stand_in.h"
#endif
