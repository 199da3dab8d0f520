#pragma once
// Where the game's data files are (the levels, the planes, the island, the cloud map), one rule
// for all of them:
//   1. $NQ_ASSET_DIR when it is set: a designer trying changed data, or a test;
//   2. assets/ beside the program: a build folder (the build links its source's assets there) or
//      an unpacked copy;
//   3. the installed data folder, found from the program's folder by the install's own layout
//      (bin/../share/...): an installed game, wherever its prefix is.
// When none exists the installed folder is still the answer: each reader falls back to its
// built-in data and its log line names the file it looked for.
#include <filesystem>
#include <string_view>

namespace nq {

std::filesystem::path data_folder();

// `name` (a file or a folder, "levels", "clouds/heightmap.ppm") inside data_folder().
std::filesystem::path data_file(std::string_view name);

}  // namespace nq
