// The program as a desktop player meets it: its version, where its log goes, what the terminal
// shows, a copy of it moved away from its data, and a crash's report.
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

namespace nq::test {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DesktopProgram, VersionNamesTheVersionAndTheBuild) {
    const ProgramResult r = run_quendral("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_match(r.output, std::regex("quendral [0-9]+\\.[0-9]+\\.[0-9]+ \\(build [0-9a-f]{16,}\\)\n")))
        << r.output;
}

// The game's notes go to the log file only; --verbose puts them on the terminal as well.
TEST(DesktopProgram, NotesGoToTheLogFileAndToTheTerminalOnlyWhenVerbose) {
    TempDir dir;
    const std::string env = "env XDG_STATE_HOME='" + dir.file("state") + "'";
    const std::string args = "--headless --autoplay 1:1 --prefs '" + dir.file("prefs.db") + "'";
    const fs::path log = dir.path() / "state/new-quendral-airport/quendral.log";
    const std::string note = "Plane Select : 0";  // the hangar's note of the plane taken

    const ProgramResult quiet = run_quendral(args, env);
    EXPECT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_TRUE(std::regex_match(quiet.output, std::regex("1:1 won [^\n]*\n"))) << quiet.output;  // nothing else
    EXPECT_TRUE(has(read_all(log), note + "\n")) << read_all(log);

    const ProgramResult verbose = run_quendral(args + " --verbose", env);
    EXPECT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_TRUE(has(verbose.output, note + "\n")) << verbose.output;
    EXPECT_TRUE(has(verbose.output, "quendral: log file " + log.string())) << verbose.output;
    EXPECT_TRUE(has(read_all(log), note + "\n"));
    EXPECT_TRUE(fs::exists(log.string() + ".1"));  // the quiet run's, kept
}

// A copy of the program away from any data plays on its built-in data, and the warnings that
// say so reach the terminal without --verbose (and the log file).
TEST(DesktopProgram, AMovedProgramWarnsOnTheTerminalThatItsDataIsMissing) {
    TempDir dir;
    fs::create_directories(dir.path() / "bin");
    fs::copy_file(fs::path(NQ_BINARY_DIR) / "quendral", dir.path() / "bin/quendral");
    const std::string cmd = "cd '" + dir.path().string() + "' && env -u NQ_ASSET_DIR XDG_STATE_HOME='" +
        dir.file("state") + "' SDL_AUDIODRIVER=dummy bin/quendral --headless --autoplay 1:1 --prefs '" +
        dir.file("prefs.db") + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        EXPECT_EQ(pclose(p), 0) << out;
    }
    const std::string missing = (dir.path() / "share/games/new-quendral-airport").string();
    EXPECT_TRUE(has(out, missing + "/planes.json: cannot be read; using the built-in planes")) << out;
    EXPECT_TRUE(has(out, "clouds: heightmap.ppm: cannot be read")) << out;
    EXPECT_TRUE(has(out, "1:1 won")) << out;
    EXPECT_FALSE(has(out, "Plane Select")) << out;
    EXPECT_TRUE(has(read_all(dir.path() / "state/new-quendral-airport/quendral.log"), "using the built-in planes"));
}

// A real signal, delivered while the game plays: one line naming it and a backtrace, on the
// terminal and in the log, and the process still ends as the signal ends it.
TEST(DesktopProgram, ACrashWritesTheSignalAndABacktraceToTheTerminalAndTheLog) {
    struct Case {
        int signal;
        const char* line;
    };
    const Case cases[] = {{SIGSEGV, "quendral: crashed: SIGSEGV (bad memory access); backtrace:"},
                          {SIGABRT, "quendral: crashed: SIGABRT (aborted); backtrace:"}};
    for (const Case& c : cases) {
        TempDir dir;
        const fs::path log = dir.path() / "state/new-quendral-airport/quendral.log";
        const std::string state = dir.file("state"), prefs = dir.file("prefs.db"), err = dir.file("stderr.txt");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string program = std::string(NQ_BINARY_DIR) + "/quendral";
            ::execl(program.c_str(), program.c_str(), "--headless", "--seconds", "10000000", "--prefs", prefs.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The first note in the log comes once the scene is built: the handler is in place by then.
        for (int i = 0; i < 600 && !(fs::exists(log) && fs::file_size(log) > 0); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(pid, c.signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's own handler, which had the signal first, reports after ours and exits.
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) << status;
#else
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
#endif
        for (const std::string& text : {read_all(err), read_all(log)}) {
            const auto at = text.find(std::string(c.line) + "\n");
            ASSERT_NE(at, std::string::npos) << text;
            // The frames follow, one a line, this program's among them.
            const std::string frames = text.substr(at + std::string(c.line).size() + 1);
            EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 3) << frames;
            EXPECT_TRUE(has(frames, "quendral(") || has(frames, "quendral [")) << frames;
        }
    }
}

}  // namespace
}  // namespace nq::test
