#pragma once
// A child process whose standard output (and error) the test reads line by line as it comes, and
// can kill at any moment: the built program, or a function of the test run in a fork.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nq::test {

class ChildProcess {
public:
    // The built program with `args`, its sound on the dummy driver. A `wrapper` command (found on
    // the PATH, with its own arguments) runs it, e.g. to run it as another user.
    static std::vector<std::string> program_argv(const std::vector<std::string>& args,
                                                 const std::vector<std::string>& wrapper = {}) {
        std::vector<std::string> argv = wrapper;
        argv.push_back(std::string(NQ_BINARY_DIR) + "/quendral");
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    static std::function<void()> exec(std::vector<std::string> argv) {
        return [argv] {
            std::vector<char*> raw;
            for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
            raw.push_back(nullptr);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execvp(raw[0], raw.data());
            ::_exit(127);
        };
    }

    // `body` runs in a fork of this process writing to standard output; the fork ends when it returns.
    explicit ChildProcess(const std::function<void()>& body) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            body();
            ::_exit(0);
        }
        ::close(fds[1]);
        out_ = fds[0];
        if (pid_ < 0) finish();
    }

    ~ChildProcess() {
        if (pid_ > 0) kill();
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return out_ >= 0 || status_ != -1; }
    bool running() const { return pid_ > 0; }

    // Reads what comes for up to `seconds` of wall-clock time, or until `stop` says so for a new
    // line. False once the child has closed its output (it ended).
    bool read_for(double seconds, const std::function<bool(const std::string&)>& stop = {}) {
        using clock = std::chrono::steady_clock;
        const auto end =
            clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
        while (out_ >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
            if (left < 0) return true;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) {
                finish();
                return false;
            }
            const std::size_t first_new = lines_.size();
            partial_.append(buf, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = partial_.find('\n')) != std::string::npos;) {
                lines_.push_back(partial_.substr(0, nl));
                partial_.erase(0, nl + 1);
            }
            if (stop)
                for (std::size_t i = first_new; i < lines_.size(); ++i)
                    if (stop(lines_[i])) return true;
        }
        return false;
    }

    // Sends `signal` (SIGTERM: the desktop asks the program to close) and returns at once.
    void send(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

    // SIGKILL now; then everything it wrote before dying is read. A line it had not finished is dropped.
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        while (read_for(60.0)) {}
        finish();
    }

    // Waits for it to end by itself, for up to `seconds`; kills it past that. The exit status, or -1.
    int wait(double seconds) {
        if (read_for(seconds)) {
            kill();
            return -1;
        }
        return status_;
    }

    // Complete lines written so far.
    const std::vector<std::string>& lines() const { return lines_; }
    std::string output() const {
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all + partial_;
    }
    bool was_killed() const { return killed_; }

private:
    void finish() {
        if (out_ >= 0) {
            ::close(out_);
            out_ = -1;
        }
        if (pid_ > 0) {
            int st = 0;
            ::waitpid(pid_, &st, 0);
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            killed_ = WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL;
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = -1;
    bool killed_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace nq::test
