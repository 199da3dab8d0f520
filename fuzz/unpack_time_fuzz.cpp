// The stored daily-bonus moment ("DAILY_BONUS_LAST_TIME_"), read back from any text.
#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = nq::fuzz::check_unpack_time(nq::fuzz::as_text(data, size));
    if (!broken.empty()) {
        std::fprintf(stderr, "unpack_time: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
