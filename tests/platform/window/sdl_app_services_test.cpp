// Desktop application services: only https: addresses reach the system's opener, and every
// setting read from outside has a defined outcome.
#include "platform/window/sdl_app_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nq {
namespace {

// The address is a std::string because one case holds a zero character, which would end a C string
// early.
struct UrlCase {
    std::string url;
    bool opened;
};

TEST(SdlAppServicesUrls, OnlyHttpsAddressesWithAHostAreOpened) {
    // The explicit length 22 covers the 20 characters up to the slash, the zero and the x. Without
    // it the string would stop at the zero and be an ordinary address that opens.
    const UrlCase cases[] = {
        {"https://example.com/store/apps/details?id=com.newquendral.airport", true},
        {"HTTPS://Example.com", true},
        {"http://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://" + std::string(3000, 'a'), false},
        {"", false},
    };
    for (const UrlCase& c : cases) {
        std::vector<std::string> opened;
        // Stands in for the system's opener: it records the address and launches nothing.
        SdlAppServices services(SdlAppServices::default_app_identifier, [&](const std::string& u) {
            opened.push_back(u);
            return true;
        });
        services.open_url(c.url);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened && !opened.empty()) {
            // The address is passed on exactly as given, so the capitals in the second case stay.
            EXPECT_EQ(opened[0], c.url);
        }
    }
}

// An identifier with a character such as &, a space or / is replaced whole by the default, not
// stripped of the bad part. Dots, hyphens and underscores are accepted.
TEST(SdlAppServicesSettings, IdentifierFromTheSettingOrTheDefault) {
    EXPECT_EQ(SdlAppServices().app_identifier(), "com.newquendral.airport");
    EXPECT_EQ(SdlAppServices("com.example.test_build-2").app_identifier(), "com.example.test_build-2");
    for (const char* bad : {"", "com.x&y=1", "com.x y", "com.x/../y"})
        EXPECT_EQ(SdlAppServices(bad).app_identifier(), "com.newquendral.airport") << bad;
}

// The settings treat bad values differently. Quality is clamped to 0..2, so 9 becomes 2 and -3
// becomes 0. A frame rate of zero or less goes back to 60 instead of keeping the earlier 300,
// which is itself accepted.
TEST(SdlAppServicesSettings, OutOfRangeValuesHaveDefinedOutcomes) {
    SdlAppServices s;
    EXPECT_FALSE(s.is_mobile_platform());
    EXPECT_EQ(s.quality_level(), 1);
    s.set_quality_level(9);
    EXPECT_EQ(s.quality_level(), 2);
    s.set_quality_level(-3);
    EXPECT_EQ(s.quality_level(), 0);
    EXPECT_EQ(s.target_frame_rate(), 60);
    s.set_target_frame_rate(300);
    EXPECT_EQ(s.target_frame_rate(), 300);
    s.set_target_frame_rate(0);
    EXPECT_EQ(s.target_frame_rate(), 60);
    s.set_target_frame_rate(-1);
    EXPECT_EQ(s.target_frame_rate(), 60);
    s.set_sleep_timeout(AppServices::never_sleep);
    EXPECT_EQ(s.sleep_timeout(), AppServices::never_sleep);
    EXPECT_FALSE(s.quit_requested());
    // Only raises a flag for the caller to read; the process goes on.
    s.quit();
    EXPECT_TRUE(s.quit_requested());
}

}  // namespace
}  // namespace nq
