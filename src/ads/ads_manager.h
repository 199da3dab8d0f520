#pragma once
// The game's one advertising manager, alive from the first scene that holds one (or the first
// read of Instance) to the end of the process. It starts the ads service, builds every request
// from the stored consent, keeps the banner slots and one interstitial loading or loaded, runs the
// interstitial flow that screens wait on before they move on, holds the ads-off switch, and runs
// the rewarded video that pays 500 coins through the active screen. Its flows count real time.
#include "ads/banner_class.h"
#include "platform/ads_service/ad_request.h"
#include "platform/ads_service/interstitial_ad.h"
#include "platform/ads_service/rewarded_video_ad.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

#include <memory>
#include <string>
#include <vector>

namespace nq {

class AdsManager final : public Behaviour {
public:
    static constexpr int video_reward = 500;       // coins a watched video pays
    static constexpr double check_interval = 1.0;  // real seconds between the flows' checks
    static constexpr int interstitial_checks = 3;
    static constexpr int rewarded_checks = 2;

    std::vector<BannerClass> BannerHandler;  // banner slots, by index from 0
    std::string InterstitialAdId;
    std::string RewardedVideoId;
    std::shared_ptr<InterstitialAd> currentInterstitial;  // replaced on every request
    std::shared_ptr<RewardedVideoAd> rewardBasedVideo;    // the service's one shared video
    int AdsStatus = 0;                                    // 0 ads on; anything else ads off
    static Ref<AdsManager> instance;                      // the one manager
    ObjectHandle AdMayAppearPanel;                        // "an ad may follow", shown while the interstitial flow runs
    bool IsMoveOn = false;                                // true when waiting screens may move on

    // The live manager of this engine; when there is none, makes one on a new object "AdsManager"
    // (its creation step runs before this returns). Such a manager has no slots, ad units or notice.
    static AdsManager& Instance(Engine& engine);

    void ShowInterstitial();
    bool MoveOnAfterAd() const { return IsMoveOn; }
    void AfterAd();
    void ShowBanner(int BannerIndex);
    void HideBanner(int BannerIndex);
    void DestroyBanner(int BannerIndex);
    // Ads off for good: the first banner goes, "AdsStatus" = 1 is written and flushed.
    void RemoveAds();
    AdRequest CreateAdRequest() const;
    void InitInterstitial();

    void ShowRewardedVideoAd();
    void RequestRewardBasedVideo();
    // Pays the video reward to the active screen: the coin panel in "GameMenu", the level-end
    // screen in "GameEnd", nobody elsewhere.
    void RewardedVideoAdResult(bool result);

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& reason);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const AdReward& reward);
    void HandleRewardBasedVideoClosed();

private:
    void on_create() override;
    void Start();
    void SetUpRewardedVideo();
    Routine InterstitialHandler();
    Routine RewardedVideoAdHandler();
    BannerClass* Slot(int BannerIndex);
    static bool Alive(Engine& engine);

    bool started_ = false;     // the creation work has run (Instance runs it before the engine would)
    bool video_owed_ = false;  // the last video shown has not paid yet
};

// What a screen awaits before it moves on through an interstitial: the manager's move-on test, once
// a frame. A menu goes on at once when the manager lets screens move on already (ads off); the
// level end always takes its frame for the test, so that its result comes in the frame the test
// passes, with ads on or off. A manager that is gone holds nobody back.
class InterstitialWait {
public:
    enum class Pace {
        at_once_when_free,  // no frame waited when the manager already lets screens go
        test_each_frame,    // the test is asked from the next frame on, whatever the manager says now
    };
    InterstitialWait(AdsManager& manager, Pace pace);
    bool await_ready() const noexcept { return ready_; }
    void await_suspend(Routine::Handle h) { wait_.await_suspend(h); }
    void await_resume() const noexcept {}

private:
    bool ready_;
    Wait wait_;
};

// Runs the ads manager's interstitial; a screen co_awaits the result before it moves on.
InterstitialWait show_interstitial_and_wait(Engine& engine,
                                            InterstitialWait::Pace pace = InterstitialWait::Pace::at_once_when_free);

}  // namespace nq
