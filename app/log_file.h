#pragma once
// The game's log file, where a desktop program keeps its log: quendral.log in
// $XDG_STATE_HOME/new-quendral-airport (else ~/.local/state/new-quendral-airport). Each run starts
// a new file and the last few runs' files are kept beside it (quendral.log.1 is the run before);
// a run that writes more than the cap moves on to a new file the same way, so the folder never
// holds more than (kept + 1) × cap bytes.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace nq {

class LogFile {
public:
    static constexpr int kept = 3;                // older files beside the current one
    static constexpr std::size_t cap = 2u << 20;  // bytes a file may grow to

    // The folder from the environment as the XDG rules read it (a relative XDG_STATE_HOME is
    // ignored); nullopt when neither it nor HOME is set.
    static std::optional<std::filesystem::path> default_folder();

    // Opens a new log in `folder` (made when missing, private to the user), moving the older
    // files along. Not open: `error` says why, and every write does nothing.
    LogFile(const std::filesystem::path& folder, std::size_t cap_bytes = cap);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    // The open descriptor, for the crash report written from a signal handler; -1 when not open.
    int fd() const { return fd_; }

    // One line, with a newline added.
    void write_line(std::string_view line);

private:
    void open_new();

    std::filesystem::path path_;
    std::size_t cap_;
    std::size_t written_ = 0;
    int fd_ = -1;
    std::string error_;
};

}  // namespace nq
