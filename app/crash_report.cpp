#include "crash_report.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define NQ_HAS_BACKTRACE 1
#endif

#if defined(__EMSCRIPTEN__)
// A page has no signals to catch: the browser's console shows what went wrong.
namespace nq {
void install_crash_report(int) {}
}  // namespace nq
#else
namespace nq {

namespace {

struct Caught {
    int signal;
    const char* line;
};
// The whole first line for each, so the handler writes a constant and formats nothing.
constexpr std::array<Caught, 5> caught = {{
    {SIGSEGV, "quendral: crashed: SIGSEGV (bad memory access); backtrace:\n"},
    {SIGABRT, "quendral: crashed: SIGABRT (aborted); backtrace:\n"},
    {SIGBUS, "quendral: crashed: SIGBUS (bad memory access); backtrace:\n"},
    {SIGILL, "quendral: crashed: SIGILL (illegal instruction); backtrace:\n"},
    {SIGFPE, "quendral: crashed: SIGFPE (arithmetic fault); backtrace:\n"},
}};
#ifdef NQ_HAS_BACKTRACE
constexpr int frames_shown = 24;
#endif

volatile sig_atomic_t log_fd_for_crash = -1;
std::array<struct sigaction, caught.size()> before{};
volatile sig_atomic_t handling = 0;
// Room for the handler when the crash is a stack overflow.
alignas(16) std::array<char, 64 * 1024> alt_stack;

void write_text(int fd, const char* text) {
    std::size_t n = std::strlen(text);
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void on_crash(int sig) {
    std::size_t which = 0;
    while (which < caught.size() && caught[which].signal != sig) ++which;
    if (handling == 0 && which < caught.size()) {
        handling = 1;
        const int fds[2] = {STDERR_FILENO, log_fd_for_crash};
#ifdef NQ_HAS_BACKTRACE
        void* frames[frames_shown];
        const int n = ::backtrace(frames, frames_shown);
#endif
        for (const int fd : fds) {
            if (fd < 0) continue;
            write_text(fd, caught[which].line);
#ifdef NQ_HAS_BACKTRACE
            ::backtrace_symbols_fd(frames, n, fd);
#endif
        }
        if (log_fd_for_crash >= 0) ::fsync(log_fd_for_crash);
    }
    // Hand the signal on to whoever had it before (the default: end the process with it).
    if (which < caught.size())
        ::sigaction(sig, &before[which], nullptr);
    else
        ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void install_crash_report(int log_fd) {
    log_fd_for_crash = log_fd;
    static bool installed = false;
    if (installed) return;
    installed = true;
#ifdef NQ_HAS_BACKTRACE
    // The first backtrace loads the unwinder, which allocates: done here, not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);
#endif
    stack_t ss{};
    ss.ss_sp = alt_stack.data();
    ss.ss_size = alt_stack.size();
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_handler = on_crash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_ONSTACK;
    for (std::size_t i = 0; i < caught.size(); ++i) ::sigaction(caught[i].signal, &sa, &before[i]);
}

}  // namespace nq
#endif
