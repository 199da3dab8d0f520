// `quendral prefs ...` over any words, one a line.
#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = nq::fuzz::check_prefs_cli(nq::fuzz::as_text(data, size));
    if (!broken.empty()) {
        std::fprintf(stderr, "prefs: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
