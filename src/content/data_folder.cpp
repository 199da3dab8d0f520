#include "content/data_folder.h"

#include "platform/core/program_folder.h"

#include <cstdlib>
#include <system_error>

// The data folder as seen from the program's folder, set by the build from the install layout
// (a relative path, so the prefix can move).
#ifndef NQ_DATA_FROM_PROGRAM
#define NQ_DATA_FROM_PROGRAM "../share/games/new-quendral-airport"
#endif

namespace nq {

std::filesystem::path data_folder() {
    if (const char* dir = std::getenv("NQ_ASSET_DIR"); dir && *dir) return dir;
    const std::filesystem::path program = program_folder();
    const std::filesystem::path installed = (program / NQ_DATA_FROM_PROGRAM).lexically_normal();
    if (program.empty()) return installed;
    std::error_code ec;
    if (std::filesystem::is_directory(program / "assets", ec)) return program / "assets";
    return installed;
}

std::filesystem::path data_file(std::string_view name) { return data_folder() / name; }

}  // namespace nq
