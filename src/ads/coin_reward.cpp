/*
 * Keeps the coin text in step with the stored total, which is read at creation and again with each
 * credit. The button handlers play the click first and then act.
 */
#include "ads/coin_reward.h"

#include "ads/ads_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

#include <limits>
#include <string>

namespace nq {

Ref<CoinReward> CoinReward::Instance;

void CoinReward::on_create() {
    i_cash = saved::read(engine().prefs(), saved::TotalCash);
    ShowCash();
    Instance = this;
}

void CoinReward::ShowCash() {
    if (!totalCash.alive()) return;
    if (auto* text = totalCash->get<TextLabel>()) text->text = std::to_string(i_cash);
}

void CoinReward::refershCoin(int cash_add) {
    // The sum comes from the store, not from i_cash, so coins credited elsewhere since the last
    // display are kept.
    i_cash = saved::credit_coins(engine().prefs(), cash_add);
    ShowCash();
}

void CoinReward::ShowVideoAd() {
    ClickSoundPlay();
    AdsManager::Instance(engine()).ShowRewardedVideoAd();
}

void CoinReward::showvideoPopUp() {
    ClickSoundPlay();
    if (videoPopUp.alive()) videoPopUp->show();
}

void CoinReward::skip() {
    ClickSoundPlay();
    if (videoPopUp.alive()) videoPopUp->hide();
}

void CoinReward::ClickSoundPlay() {
    if (SoundSource* sound = click.get()) sound->play();
}

}  // namespace nq
