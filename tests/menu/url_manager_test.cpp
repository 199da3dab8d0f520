// The link manager: the three outside pages, and one manager for the whole run.
#include "menu/url_manager.h"

#include "ads/ads_world.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

// The three calls run back to back and the recorded list is compared whole, so a swapped address,
// a missing page or a page opened twice all fail here.
TEST(URLManagerLinks, EachButtonOpensItsPage) {
    test::AdsWorld w;
    w.game.start("GameMenu");
    ASSERT_TRUE(URLManager::Instance.alive());
    URLManager::Instance->rateUS();
    URLManager::Instance->moreGames();
    URLManager::Instance->PrivacyPolicy();
    EXPECT_EQ(w.game.headless_app().opened_urls,
              (std::vector<std::string>{
                  "https://store.newquendral.example/store/apps/details?id=com.newquendral.airport",
                  "https://store.newquendral.example/store/apps/developer?id=NewQuendralStudio",
                  "https://newquendral.example/view/privacy",
              }));
}

TEST(URLManagerLinks, RateAddressEndsWithTheRunningAppsOwnIdentifier) {
    // The second identifier holds characters with a meaning of their own in a query string; each
    // must arrive percent-encoded: & as %26, = as %3D, # as %23 and the space as %20.
    const std::pair<const char*, const char*> cases[] = {
        {"org.example.other_build", "details?id=org.example.other_build"},
        {"a&b=c#d e", "details?id=a%26b%3Dc%23d%20e"},  // cannot add to or cut short the address
    };
    for (const auto& [identifier, tail] : cases) {
        test::AdsWorld w;
        // Set before the scene starts, so the case holds whether the identifier is read at
        // start-up or when the button is pressed.
        w.game.headless_app().identifier = identifier;
        w.game.start("GameMenu");
        URLManager::Instance->rateUS();
        // Must stop the test on failure, because the next line takes element 0.
        ASSERT_EQ(w.game.headless_app().opened_urls.size(), 1u);
        const std::string& url = w.game.headless_app().opened_urls[0];
        EXPECT_TRUE(url.ends_with(tail)) << url;
        EXPECT_TRUE(url.starts_with("https://store.newquendral.example/store/apps/")) << url;
    }
}

TEST(URLManagerLifetime, ReloadingItsSceneKeepsTheFirstManagerOnly) {
    test::AdsWorld w;
    w.game.start("GameMenu");
    // Kept only to compare addresses after each load; it is not dereferenced.
    URLManager* first = URLManager::Instance.get();
    w.load("GamePlay");
    EXPECT_EQ(URLManager::Instance.get(), first);
    w.load("GameMenu");
    EXPECT_EQ(URLManager::Instance.get(), first);
    // Comparing Instance alone would miss a second manager that was created by the reload but
    // never installed, so the live ones are counted too.
    EXPECT_EQ(w.engine().find_all<URLManager>().size(), 1u);
}

}  // namespace
}  // namespace nq
