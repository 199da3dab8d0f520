#pragma once
// The menu's coin display: shows the stored coin total, offers the rewarded video in a pop-up,
// and credits coins won there or in the daily-reward panel.
#include "platform/core/behaviour.h"
#include "platform/core/components.h"
#include "platform/core/handle.h"

namespace nq {

class CoinReward final : public Behaviour {
public:
    static Ref<CoinReward> Instance;  // the live coin panel; absent once its scene is gone
    int i_cash = 0;                   // the coin total last shown
    ObjectHandle totalCash;           // carries the TextLabel that shows the total
    ObjectHandle videoPopUp;          // offers the rewarded video
    Ref<SoundSource> click;           // button click

    // Re-reads the stored total, adds `cash_add`, shows and stores the sum.
    void refershCoin(int cash_add);
    void ShowVideoAd();
    void showvideoPopUp();
    void skip();
    void ClickSoundPlay();

private:
    void on_create() override;
    void ShowCash();
};

}  // namespace nq
