/*
 * Runs the built program through a shell pipe, draining its output before collecting the exit
 * status, and ties a temporary folder's life to an object.
 */
#include "support/run_program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace nq::test {

ProgramResult run_quendral(const std::string& args, const std::string& before) {
    ProgramResult r;
    const std::string cmd = before + " env SDL_AUDIODRIVER=dummy '" + NQ_BINARY_DIR + "/quendral' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // Closing before end of file could kill the program with SIGPIPE on its next write.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("nq-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw, which would terminate the tests from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace nq::test
