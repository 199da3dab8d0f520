// The cloud height map under assets/clouds, a binary PPM, read from a scratch file.
#include "fuzz_checks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("nq-fuzz-ppm-" + std::to_string(::getpid()) + ".ppm");
    const std::string broken = nq::fuzz::check_ppm(nq::fuzz::as_text(data, size), scratch);
    if (!broken.empty()) {
        std::fprintf(stderr, "height map: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
