#pragma once
// The level end: the result screen of a won or lost level. It runs an interstitial behind a
// loading notice, then shows the success panel (level score and new coin total, the mode's next
// level opened) or the failure panel, and offers next level, replay, menu, rate and a video that
// pays 500 coins.
#include "ads/reward_sink.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"
#include "session/level_outcome.h"
#include "session/saved_state.h"

#include <string>
#include <vector>

namespace nq {

// "Ring 3 of 5 was not reached" (or the pad) for a level lost with goals left; empty when nothing
// is known to be left.
std::string goal_left_text(const LevelStanding& left);
// The tip that fits how the level was lost and what was in hand; empty where the reason's own
// tip fits best.
std::string fail_tip(FailReason why, const LevelStanding& left);

class GameEnd final : public Behaviour, public RewardSink {
public:
    // The last level of a mode, which has no next one (for a mode that is neither, the larger count).
    static int last_level(int mode);

    static Ref<GameEnd> Instance;  // the live level end; absent once its scene is gone
    ObjectHandle levelCompletePanel;
    ObjectHandle levelFailPannel;
    ObjectHandle TotalCash;         // carries the TextLabel that shows the coin total
    ObjectHandle LoadingPanel;      // shown while the screen waits
    int i_total = 0;                // the coin total last shown and stored
    Ref<TextLabel> T_currentscore;  // the level's score, on success
    int selectlevel = 0;            // working copies of the unlock rule and next level
    int selectmode = 0;
    int highlevel = 0;
    ObjectHandle nextLevelButton;           // on the success panel; hidden after the last level of a mode
    std::vector<ObjectHandle> earnedStars;  // the gold face of each star on the success panel, left to right
    int starsEarned = 0;                    // stars this win earned by the time left, 1..3
    Ref<TextLabel> failReasonText;          // on the failure panel: why the level was lost
    Ref<TextLabel> failLeftText;            // what was left: "Ring 3 of 5 was not reached"
    Ref<TextLabel> failTipText;             // and one tip for the next try

    void GoToNextLevel();
    void PlayAgianLevel();
    void GotoMenu();
    // Opens the level just won: raises the mode's highest completed level, never past the last.
    void UnlockLevel();
    void ShowVideoAd();
    // The video reward: re-reads the stored total, adds 500, shows and stores the sum.
    void AddCoin() override;
    void RateGame();

    // True when the stored level has a next one in its mode.
    bool HasNextLevel() const;

private:
    void on_create() override;
    void on_setup() override;
    Routine Loading();
    Routine LoadNextLevel();
    void ShowResult();
    void ShowTotal();

    bool leaving_ = false;  // the next-level sequence has started: "SelectLevel" is raised once
};

}  // namespace nq
