/*
 * Keeps one log file for the whole process in a function-local static, which opening, crash
 * reporting and line routing all share.
 */
#include "program_log.h"

#include "crash_report.h"

#include "driver/game_app.h"

#include <cstdio>
#include <memory>

namespace nq {

namespace {

std::unique_ptr<LogFile>& open_log() {
    static std::unique_ptr<LogFile> file;
    return file;
}

void to_terminal(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

void open_program_log(bool verbose) {
    auto& file = open_log();
    if (!file) {
        if (const auto folder = LogFile::default_folder()) {
            file = std::make_unique<LogFile>(*folder);
            // A file that failed to open is dropped, so a non-null program_log() means it opened.
            if (!file->is_open()) {
                std::fprintf(stderr, "quendral: no log file: %s\n", file->error().c_str());
                file.reset();
            }
        } else {
            std::fprintf(stderr, "quendral: no log file: neither XDG_STATE_HOME nor HOME is set\n");
        }
    }
    if (file && verbose) std::fprintf(stderr, "quendral: log file %s\n", file->path().c_str());
    // Installed even without a file; -1 then stands in for the descriptor.
    install_crash_report(file ? file->fd() : -1);
}

LogFile* program_log() { return open_log().get(); }

void route_game_log(GameConfig& cfg, bool verbose) {
    // Looks the file up on each line instead of capturing it; with none open the line is skipped.
    cfg.record_out = [](const std::string& line) {
        if (LogFile* file = program_log()) file->write_line(line);
    };
    // Exactly one of the two terminal sinks is set.
    cfg.log_out = verbose ? std::function<void(const std::string&)>(to_terminal) : nullptr;
    cfg.warning_out = verbose ? nullptr : std::function<void(const std::string&)>(to_terminal);
}

}  // namespace nq
