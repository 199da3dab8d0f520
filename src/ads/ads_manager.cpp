/*
 * Polls for ads on real time and tells waiting screens when they may go on. Start sets up the
 * service, the banner slots, the first interstitial and the shared video's handlers; the two show
 * calls then launch coroutines that check for a loaded ad at check_interval. The interstitial flow
 * ends by raising IsMoveOn, which InterstitialWait tests. The video flow ends at the show itself,
 * and the coins follow later from the rewarded event, guarded by video_owed_.
 */
#include "ads/ads_manager.h"

#include "ads/ad_consent.h"
#include "ads/coin_reward.h"
#include "ads/reward_sink.h"
#include "platform/ads_service/ads_system.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

#include <functional>

namespace nq {

Ref<AdsManager> AdsManager::instance;

namespace {

// The service's start callback: one for the whole process; requests never wait for it.
const std::function<void()>& on_service_started() {
    static const std::function<void()> callback = [] {};
    return callback;
}

}  // namespace

// A manager belonging to another engine does not count, so a second engine in the same process
// gets one of its own.
bool AdsManager::Alive(Engine& engine) {
    AdsManager* live = instance.get();
    return live && &live->engine() == &engine;
}

AdsManager& AdsManager::Instance(Engine& engine) {
    if (Alive(engine)) return *instance.get();
    AdsManager& manager = engine.create("AdsManager").add<AdsManager>();
    manager.Start();  // its creation step, now: the caller goes on to use it
    return manager;
}

// Instance has already run Start on a manager it made; without this test the engine's own creation
// step would start the service and request the ads a second time.
void AdsManager::on_create() {
    if (!started_) Start();
}

void AdsManager::Start() {
    started_ = true;
    PrefStore& store = engine().prefs();
    AdsStatus = saved::read(store, saved::AdsStatus);
    // Tested before the instance is claimed and the service is started, so a duplicate leaves
    // without touching either. An instance left by another engine is not Alive here and is simply
    // replaced.
    if (Alive(engine()) && instance.get() != this) {
        object().destroy();  // a later copy (its scene was loaded again): the first one stays
        return;
    }
    instance = this;
    object().keep_across_loads();
    // Only a missing choice is filled in; a stored one is kept. It has to happen before the ads
    // below are requested, because their consent is read from the store.
    if (!store.has_key(saved::Gdpr.name)) saved::write(store, saved::Gdpr, consent_personalised);

    ads_service(engine()).start(on_service_started());
    if (BannerHandler.empty()) {
        engine().log_line("No Banner");
    } else {
        for (BannerClass& slot : BannerHandler) slot.InitBanner(engine());
    }
    InitInterstitial();
    SetUpRewardedVideo();
}

AdRequest AdsManager::CreateAdRequest() const { return consent_ad_request(engine().prefs()); }

// Replaces the current ad with a fresh request. Besides Start, the flow calls it after a show and
// after a failed check, so a new ad is already loading when the flow ends.
void AdsManager::InitInterstitial() {
    if (InterstitialAdId.empty()) {  // a manager made by Instance has no ad unit to ask for
        currentInterstitial.reset();
        return;
    }
    currentInterstitial = ads_service(engine()).create_interstitial(InterstitialAdId);
    currentInterstitial->load(CreateAdRequest());
}

// With ads off no routine runs: IsMoveOn is true on return, so a wait built with at_once_when_free
// does not suspend.
void AdsManager::ShowInterstitial() {
    if (AdsStatus != 0) {
        AfterAd();
        return;
    }
    start(InterstitialHandler());
}

Routine AdsManager::InterstitialHandler() {
    // Clears the true left by an earlier run; a wait that tested the flag before this would pass
    // at once.
    IsMoveOn = false;
    if (AdMayAppearPanel.alive()) AdMayAppearPanel->show();
    int failed_checks = 0;
    co_await wait_real(check_interval);
    for (;;) {
        if (currentInterstitial && currentInterstitial->is_loaded()) {
            currentInterstitial->show();
            InitInterstitial();  // the next one loads while this one is up
            // The flag rises one interval after the show; the flow does not ask whether the ad was
            // closed.
            co_await wait_real(check_interval);
            AfterAd();
            co_return;
        }
        InitInterstitial();
        // With 3 checks 1 second apart, an ad that never loads holds the screen for about 3
        // seconds: the checks at 1, 2 and 3 seconds fail, and the third gives up.
        if (++failed_checks >= interstitial_checks) {
            AfterAd();
            co_return;
        }
        co_await wait_real(check_interval);
    }
}

// ready_ is settled here, once, so the interstitial must have been started before this object is
// built. The test holds a Ref, which reads as not alive if the manager is destroyed during the
// wait.
InterstitialWait::InterstitialWait(AdsManager& manager, Pace pace)
    : ready_(pace == Pace::at_once_when_free && manager.MoveOnAfterAd()),
      wait_(wait_until([ads = Ref<AdsManager>(manager)] { return !ads.alive() || ads->MoveOnAfterAd(); })) {}

InterstitialWait show_interstitial_and_wait(Engine& engine, InterstitialWait::Pace pace) {
    AdsManager& manager = AdsManager::Instance(engine);
    manager.ShowInterstitial();
    return InterstitialWait(manager, pace);
}

// The common end of the ads-off, shown and given-up paths. A manager made by Instance has no
// panel, hence the test.
void AdsManager::AfterAd() {
    if (AdMayAppearPanel.alive()) AdMayAppearPanel->hide();
    IsMoveOn = true;
}

// A bad index gives nullptr and the callers then do nothing: with two slots, both -1 and 2 are
// refused. The pointer is into the vector, so it must not be kept across a change to
// BannerHandler.
BannerClass* AdsManager::Slot(int BannerIndex) {
    if (BannerIndex < 0 || BannerIndex >= static_cast<int>(BannerHandler.size())) return nullptr;
    return &BannerHandler[static_cast<std::size_t>(BannerIndex)];
}

void AdsManager::ShowBanner(int BannerIndex) {
    if (BannerClass* slot = Slot(BannerIndex)) slot->ShowBanner(engine());
}

void AdsManager::HideBanner(int BannerIndex) {
    if (BannerClass* slot = Slot(BannerIndex)) slot->HideBanner();
}

void AdsManager::DestroyBanner(int BannerIndex) {
    if (BannerClass* slot = Slot(BannerIndex)) slot->DestroyBanner();
}

void AdsManager::RemoveAds() {
    DestroyBanner(0);
    PrefStore& store = engine().prefs();
    saved::write(store, saved::AdsStatus, 1);
    store.flush();
    // ShowInterstitial tests this member rather than the store, so it is refreshed for the switch
    // to work without a restart.
    AdsStatus = saved::read(store, saved::AdsStatus);
}

void AdsManager::SetUpRewardedVideo() {
    rewardBasedVideo = ads_service(engine()).rewarded_video();
    // The service may outlive this manager: every handler checks that the manager is still there.
    const Ref<AdsManager> self(this);
    RewardedVideoEvents& events = rewardBasedVideo->events;
    events.loaded = [self] {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoLoaded();
    };
    events.failed_to_load = [self](const std::string& reason) {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoFailedToLoad(reason);
    };
    events.opened = [self] {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoOpened();
    };
    events.started = [self] {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoStarted();
    };
    events.rewarded = [self](const AdReward& reward) {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoRewarded(reward);
    };
    events.closed = [self] {
        if (AdsManager* m = self.get()) m->HandleRewardBasedVideoClosed();
    };
    // Requested only once the handlers are in place, so that this load's events reach them.
    RequestRewardBasedVideo();
}

void AdsManager::RequestRewardBasedVideo() {
    if (!rewardBasedVideo || RewardedVideoId.empty()) return;
    rewardBasedVideo->load(CreateAdRequest(), RewardedVideoId);
}

void AdsManager::ShowRewardedVideoAd() { start(RewardedVideoAdHandler()); }

Routine AdsManager::RewardedVideoAdHandler() {
    bool shown = false;
    int failed_checks = 0;
    co_await wait_real(check_interval);
    for (;;) {
        if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
            shown = true;
            rewardBasedVideo->show();  // it pays later, from the rewarded event
            // Owed only when the service took it (showing uses the loaded video up).
            video_owed_ = !rewardBasedVideo->is_loaded();
            co_return;
        }
        RequestRewardBasedVideo();
        // With 2 checks the flow gives up after about 2 seconds, and the false result pays
        // nothing.
        if (++failed_checks >= rewarded_checks) {
            if (!shown) RewardedVideoAdResult(false);
            co_return;
        }
        co_await wait_real(check_interval);
    }
}

// Loading is polled through is_loaded, so these events need no work; a failed load is met by the
// next check of a running flow, which requests again.
void AdsManager::HandleRewardBasedVideoLoaded() {}
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string&) {}
void AdsManager::HandleRewardBasedVideoOpened() {}
void AdsManager::HandleRewardBasedVideoStarted() {}
void AdsManager::HandleRewardBasedVideoClosed() {}

// Each video this manager showed pays once, whatever the service reports and how often.
void AdsManager::HandleRewardBasedVideoRewarded(const AdReward&) {
    if (!video_owed_) return;
    // Cleared before paying, so a repeated event finds nothing owed. The service's own reward
    // amount is not read.
    video_owed_ = false;
    RewardedVideoAdResult(true);
    RequestRewardBasedVideo();
}

void AdsManager::RewardedVideoAdResult(bool result) {
    if (!result) return;
    // The scene is the one active when the reward arrives, not the one where the video was
    // started.
    const std::string& scene = engine().scene_name();
    if (scene == saved::scene_name(saved::SceneId::GameMenu)) {
        if (CoinReward* coins = CoinReward::Instance.get()) coins->refershCoin(video_reward);
    }
    if (scene == saved::scene_name(saved::SceneId::GameEnd)) {
        if (RewardSink* screen = level_end_reward_sink()) screen->AddCoin();
    }
}

}  // namespace nq
