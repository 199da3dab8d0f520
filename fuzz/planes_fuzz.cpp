// The hangar's plane list, assets/planes.json.
#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = nq::fuzz::check_planes(nq::fuzz::as_text(data, size));
    if (!broken.empty()) {
        std::fprintf(stderr, "planes: %s\n", broken.c_str());
        // Aborting makes libFuzzer keep the input that broke the promise; an empty input is
        // checked too, as empty text.
        std::abort();
    }
    return 0;
}
