#pragma once
#include <string>

namespace nq {

// The linker's build identity of this program (hex), or "unknown": two builds of different code
// never share one. A level's resume record is only played by the program that wrote it.
std::string program_build_id();

// What --version prints: "quendral VERSION (build ID)", the version as the build set it.
std::string program_version_line();

}  // namespace nq
