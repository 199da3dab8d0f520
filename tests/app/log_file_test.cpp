// The log file: a new one each run with the last few kept, and a cap on how far one grows.
#include "log_file.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace nq {
namespace {

namespace fs = std::filesystem;

// Runs LogFile in temporary folders and reads back what is left on disk. Opening a log moves the
// earlier files up one number and drops the oldest, and a line that would pass the size cap causes
// the same move in mid-run. The folder test changes the process environment instead, and puts it
// back when done.
std::string read_all(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFile, EachRunStartsANewFileAndKeepsTheLastFew) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "state" / "new-quendral-airport";
    for (int run = 1; run <= LogFile::kept + 3; ++run) {
        // The log lives for one turn of the loop, so it is closed before the next run opens its
        // own.
        LogFile log(folder);
        ASSERT_TRUE(log.is_open()) << log.error();
        log.write_line("run " + std::to_string(run));
    }
    const int last = LogFile::kept + 3;
    EXPECT_EQ(read_all(folder / "quendral.log"), "run " + std::to_string(last) + "\n");
    // Higher numbers are older: .1 holds the run before the last, and the highest one kept holds
    // run 3, so runs 1 and 2 must be gone.
    for (int n = 1; n <= LogFile::kept; ++n)
        EXPECT_EQ(read_all(folder / ("quendral.log." + std::to_string(n))), "run " + std::to_string(last - n) + "\n");
    EXPECT_FALSE(fs::exists(folder / ("quendral.log." + std::to_string(LogFile::kept + 1))));
    // The mask leaves just the permission bits: the owner alone may enter the folder or read and
    // write the log.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "quendral.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(LogFile, AFileThatReachesItsCapMovesOnToANewOne) {
    test::TempDir dir;
    const std::size_t cap = 100;
    LogFile log(dir.path(), cap);
    // Three lines make 90 bytes; a fourth would make 120 and pass the cap of 100.
    const std::string line(29, 'x');  // 30 bytes with its newline: three fit in a file
    for (int i = 0; i < 20; ++i) log.write_line(line);
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_LE(entry.file_size(), cap) << entry.path();
        total += entry.file_size();
    }
    // 20 lines: six full files of three and two lines in the seventh; the last three full ones kept.
    EXPECT_EQ(fs::file_size(dir.path() / "quendral.log"), 60u);
    // Holds while kept is at most six, the number of full files these 20 lines produce.
    EXPECT_EQ(total, LogFile::kept * 90u + 60u);
}

TEST(LogFile, StateFolderFollowsTheXdgRules) {
    struct Case {
        const char* state;
        const char* home;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"/s", "/h", fs::path("/s/new-quendral-airport")},
        {"relative", "/h", fs::path("/h/.local/state/new-quendral-airport")},  // ignored, as the rules say
        {nullptr, "/h", fs::path("/h/.local/state/new-quendral-airport")},
        {nullptr, nullptr, std::nullopt},
    };
    // Copied into strings, because a later setenv may change what the pointer from getenv refers
    // to. Empty stands for unset when the values are put back.
    const std::string state_before = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    const std::string home_before = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        // A null in the table removes the variable; with both removed there is no folder to offer.
        c.state ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(LogFile::default_folder(), c.expected) << (c.state ? c.state : "-") << " " << (c.home ? c.home : "-");
    }
    state_before.empty() ? ::unsetenv("XDG_STATE_HOME") : ::setenv("XDG_STATE_HOME", state_before.c_str(), 1);
    home_before.empty() ? ::unsetenv("HOME") : ::setenv("HOME", home_before.c_str(), 1);
}

}  // namespace
}  // namespace nq
