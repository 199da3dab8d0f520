#pragma once
// The flight session's controller as the mission objects reach it: GameManager::Instance, the
// class-wide session flags (LevelCompleted, levelCheckPoint, TotalCheckPoints) and its commands.
#include "session/game_manager.h"
