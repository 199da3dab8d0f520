#pragma once
// Runs part of a test as an ordinary user, so file permissions bind as they do for a player. The
// superuser passes every permission check, and CI runs as the superuser: there the part runs in a
// forked child that drops to "nobody" first. Its checks are reported by the child as they fail;
// the test fails with it.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace nq::test {

// `folder` (and everything in it) is handed to that user first. Skips the test when the machine
// has no such user or this process may not switch to it.
inline void as_ordinary_user(const std::filesystem::path& folder, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || nobody->pw_uid == 0) GTEST_SKIP() << "no unprivileged user 'nobody' on this machine";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    std::error_code ec;
    if (::chown(folder.c_str(), uid, gid) != 0) GTEST_SKIP() << "cannot hand " << folder << " to nobody";
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (::lchown(it->path().c_str(), uid, gid) != 0) GTEST_SKIP() << "cannot hand " << it->path() << " to nobody";

    constexpr int cannot_switch = 77;
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << "fork failed";
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0)
            ::_exit(cannot_switch);
        body();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_switch) GTEST_SKIP() << "cannot switch to user nobody";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as user nobody failed (its checks are reported above)";
}

}  // namespace nq::test
