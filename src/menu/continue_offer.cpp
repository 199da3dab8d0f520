/*
 * Each frame tests whether a level waits in the static fields and the main menu is visible, then
 * opens the card; a button press closes it and leaves the answer in those fields.
 */
#include "menu/continue_offer.h"

#include "platform/core/scene_object.h"

#include <string>

namespace nq {

int ContinueOffer::offered_level = 0;
ContinueOffer::Answer ContinueOffer::answer = ContinueOffer::Answer::none;

void ContinueOffer::on_setup() {
    if (ContinuePanel.alive()) ContinuePanel->hide();
}

void ContinueOffer::on_frame(float) {
    if (offered_level == 0 || answer != Answer::none || !ContinuePanel.alive() || ContinuePanel->shown_self()) return;
    if (!MainMenuPannel.alive() || !MainMenuPannel->shown()) return;
    if (ContinueText) ContinueText->text = "Continue level " + std::to_string(offered_level);
    ContinuePanel->show();
}

void ContinueOffer::ContinueLevel() { answered(Answer::accepted); }

void ContinueOffer::DeclineLevel() { answered(Answer::declined); }

void ContinueOffer::answered(Answer a) {
    if (click) click->play();
    if (ContinuePanel.alive()) ContinuePanel->hide();
    // A press with no offer open still clicks and hides the card, but an answer already given
    // stands.
    if (offered_level == 0 || answer != Answer::none) return;
    answer = a;
    offered_level = 0;  // offered once
}

}  // namespace nq
