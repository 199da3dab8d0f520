#pragma once
// A crash (a bad memory access, an abort, a bad instruction or sum) writes one line naming the
// signal and a short backtrace to the terminal and to the log file, then ends as the signal
// would have ended it, so the system still sees the crash (exit status, core file). Everything
// the handler does is safe inside a signal handler: the log file is opened beforehand and the
// backtrace is written straight to the descriptors.
namespace nq {

// Installs the handler; `log_fd` is the open log file, or -1 for the terminal only. Call again
// to change the file.
void install_crash_report(int log_fd);

}  // namespace nq
