/*
 * Records link and quality requests in one ordered call log, sorting links into opened and refused
 * lists.
 */
#include "platform/headless/headless_app_services.h"

namespace nq {

void HeadlessAppServices::open_url(const std::string& url) {
    // Searching backwards from position 0 matches just the prefix.
    if (url.rfind("https:", 0) == 0) {
        opened_urls.push_back(url);
        calls.push_back("open " + url);
    } else {
        refused_urls.push_back(url);
        calls.push_back("refused " + url);
    }
}

void HeadlessAppServices::set_quality_level(int level) {
    quality = clamp_quality_level(level);
    calls.push_back("quality " + std::to_string(quality));
}

}  // namespace nq
