// A level file under assets/levels: the first byte picks mode1.json (even) or mode2.json (odd),
// the rest is the file's text.
#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string broken = nq::fuzz::check_level_file(nq::fuzz::as_text(data + 1, size - 1), data[0] % 2 == 1);
    if (!broken.empty()) {
        std::fprintf(stderr, "level file: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
