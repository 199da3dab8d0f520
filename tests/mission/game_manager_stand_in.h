#pragma once
// Stand-in for the flight session's controller, for building and testing the mission objects
// without it: the names and types of GameManager that they use, with the same behaviour.
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <cstdio>
#include <string>
#include <vector>

namespace nq {

class GameManager final : public Behaviour {
public:
    Ref<TextLabel> CoinText;
    ObjectHandle AirplaneBar;
    ObjectHandle AirpalneJoyStick;
    ObjectHandle Robot, RobotCamera;
    std::vector<ObjectHandle> RobotControllerButton;
    std::vector<ObjectHandle> Level1StaticPlane;

    inline static Ref<GameManager> Instance;
    inline static bool LevelCompleted = false;
    inline static int levelCheckPoint = 0;
    inline static int TotalCheckPoints = 0;
    inline static int LevelScore = 0;

    GameManager() = default;
    GameManager(const GameManager&) = delete;

    // Adds `coins` to the stored in-flight counter and shows the total with at least two digits.
    void ShowCoinText(int coins) {
        PrefStore& store = engine().prefs();
        const int total = coins + saved::read(store, saved::TotalCoins);
        char text[16];
        std::snprintf(text, sizeof text, total < 0 ? "-%02d" : "%02d", total < 0 ? -total : total);
        if (TextLabel* t = CoinText.get()) t->text = text;
        saved::write(store, saved::TotalCoins, total);
    }

    // The level-1 cut scene's first step: the parked plane appears, the robot and its camera go.
    void showLevel1CutScene() { start(StartCutScene()); }

private:
    Routine StartCutScene() {
        if (!Level1StaticPlane.empty()) Level1StaticPlane.front()->show();
        Robot->hide();
        RobotCamera->hide();
        co_await wait_game(5.0);
    }
};

}  // namespace nq
