#pragma once
// Runs the built program as a player or a script would, and captures what it prints.
#include <filesystem>
#include <string>

namespace nq::test {

struct ProgramResult {
    int status = -1;     // exit status, or -1 if it did not exit normally
    std::string output;  // standard output and standard error, interleaved
};

// `args` is appended to the program's path; it is passed through the shell, so callers quote.
// `before` comes before the program's path in the same command (`cd DIR &&`, `env -u HOME`).
ProgramResult run_quendral(const std::string& args, const std::string& before = {});

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace nq::test
