#pragma once
// The main menu's offer to go back into a level the game was killed in: a card with "Continue
// level N" and two buttons, shown once, the first time the main menu shows. The answer waits for
// the program, which plays the level back to where it stopped (or drops its record).
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

namespace nq {

class ContinueOffer final : public Behaviour {
public:
    enum class Answer {
        none,      // not asked, or not answered yet
        accepted,  // the player wants the level back
        declined,  // the player let it go
    };

    ObjectHandle MainMenuPannel;  // the offer waits until the main menu shows
    ObjectHandle ContinuePanel;   // the dim backdrop and its card
    Ref<TextLabel> ContinueText;  // "Continue level N"
    Ref<SoundSource> click;

    // Process-wide: set by the program before the menu starts when a level can be resumed.
    static int offered_level;  // 0: nothing to offer
    static Answer answer;
    static void offer(int level) {
        offered_level = level;
        answer = Answer::none;
    }
    static void reset_for_new_run() { offer(0); }

    void ContinueLevel();
    void DeclineLevel();

private:
    void on_setup() override;
    void on_frame(float dt) override;
    void answered(Answer a);
};

}  // namespace nq
