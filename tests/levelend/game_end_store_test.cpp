// A won level's opened level and its coins reach the disk together, wherever the disk gives out,
// and what the screen showed is never taken back.
#include "levelend/game_end.h"

#include "platform/core/engine.h"
#include "platform/store/pref_store.h"
#include "platform/store/temp_folder.h"
#include "session/saved_state.h"
#include "session/game_manager.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

constexpr float dt = 1.0f / 60.0f;

struct Outcome {
    bool whole;  // level 4 opened and the score paid
    bool none;   // neither
};

Outcome outcome(const PrefStore& store) {
    const int highest = saved::read(store, saved::HighestLevelM1);
    const int cash = saved::read(store, saved::TotalCash);
    return {highest == 4 && cash == 1300, highest == 3 && cash == 1000};
}

// The smallest level end (the screen and the object that shows the total, ads switched off) is
// cut off with the disk failing from the n-th write of its result on, for every n in turn: the
// file holds all of it or none, the game keeps all of it, and all of it lands once the disk heals.
TEST(GameEndStore, UnlockAndCoinsLandTogetherOrNotAtAllWhereverTheDiskFails) {
    test::TempFolder dir;
    const auto file = dir / "prefs.db";
    auto faults = std::make_shared<WriteFaults>();
    bool landed = false;
    for (int ok_writes = 0; !landed; ++ok_writes) {
        ASSERT_LT(ok_writes, 50) << "the result never landed";
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        {
            auto store = PrefStore::open(file, {}, {faults});
            saved::write(*store, saved::AdsStatus, 1);
            saved::write(*store, saved::SelectMode, 1);
            saved::write(*store, saved::SelectLevel, 4);
            saved::write(*store, saved::HighestLevelM1, 3);
            saved::write(*store, saved::TotalCash, 1000);
            GameManager::LevelCompleted = true;
            GameManager::LevelScore = 300;

            Engine engine;
            engine.set_prefs(store.get());
            SceneObject& total = engine.create("TotalCash");
            total.add<TextLabel>();
            GameEnd& screen = engine.create("GameEnd").add<GameEnd>();
            screen.TotalCash = total;
            engine.frame(0.0f);  // creation and set-up: the result sequence starts
            while (engine.time() < 1.9) engine.frame(dt);

            faults->fail_after(ok_writes, ok_writes % 2 ? WriteFaults::Kind::io_error : WriteFaults::Kind::disk_full);
            const int writes_before = faults->writes_seen();
            for (int i = 0; i < 30; ++i) engine.frame(dt);
            ASSERT_GT(faults->writes_seen(), writes_before) << "the result wrote nothing";
            EXPECT_TRUE(outcome(*store).whole) << "in memory after " << ok_writes << " good writes";
            EXPECT_EQ(total.get<TextLabel>()->text, "1300") << "after " << ok_writes << " good writes";
            const Outcome disk = outcome(*PrefStore::open(file, {}));
            landed = disk.whole;
            EXPECT_TRUE(disk.whole || disk.none) << "on disk after " << ok_writes << " good writes";
            faults->heal();
            EXPECT_TRUE(store->retry());
            EXPECT_TRUE(outcome(*PrefStore::open(file, {})).whole) << "after " << ok_writes << " good writes";
        }
    }
    GameManager::LevelCompleted = false;
}

}  // namespace
}  // namespace nq
