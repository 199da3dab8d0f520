#pragma once
// The level panel: opens the level buttons the player has reached in the chosen mode (level 1,
// then one past the highest completed level), and starts the chosen level behind the loading
// screen, through an interstitial.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

#include <vector>

namespace nq {

class LevelSelection final : public Behaviour {
public:
    static constexpr double silence_before_ad = 1.0;  // game seconds between the press and the interstitial
    static constexpr double load_after_ad = 3.0;      // game seconds between the interstitial and the load

    static Ref<LevelSelection> Instance;      // the level panel of the current menu scene, from its set-up
    std::vector<ObjectHandle> LevelBtns;      // open face of each level, in level order (0 is level 1)
    std::vector<ObjectHandle> LevelLockBtns;  // locked face of each level, same order
    // The gold stars on the open faces, three a level in level order: level n's k-th star is at
    // 3 * (n - 1) + k. As many show as the level's best stars in the stored mode.
    std::vector<ObjectHandle> BestStars;
    ObjectHandle LoadingPannel;
    ObjectHandle LevelSelectionPanel;
    ObjectHandle ModePannel;  // where the back button returns (the mode panel)
    int hl = 0;               // highest open button index read by the last SetLevelButton
    Ref<SoundSource> ClickSound;
    int sm = 0;  // mode read by the last SetLevelButton

    // Locks every button, then opens level 1 and the levels up to the stored highest of the
    // stored mode, each with its best stars; a mode other than 1 and 2 leaves everything locked.
    void SetLevelButton();
    void SelectLevel(int level_no);
    void BackFromLevelSelection();
    void PlayClickSound();

private:
    void on_setup() override;
    Routine LoadNextScene();
    void Open(std::size_t index);
};

}  // namespace nq
