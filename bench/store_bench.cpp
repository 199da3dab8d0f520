// Preference store costs: a durable one-key write (WAL, synchronous FULL) on a real file,
// a read from memory, a two-key purchase transaction, and a write while another program (the
// sqlite3 shell in a transaction) holds the file locked. Budget: a write at most 1 ms median; the
// locked write is held and retried later, so it must cost no more than a frame's share (50 ms).
#include "platform/store/pref_store.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A store in its own folder under the temp dir (set TMPDIR to measure another disk).
class BenchStore {
public:
    BenchStore() {
        dir_ = std::filesystem::temp_directory_path() / ("nq-store-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        store = nq::PrefStore::open(dir_ / "prefs.db", {});
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<nq::PrefStore> store;

private:
    std::filesystem::path dir_;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore b;
    if (!b.store->saved()) state.SkipWithError("store is not file-backed");
    int v = 0;
    for (auto _ : state) b.store->set_int("TotalCash", ++v);
    if (!b.store->saved()) state.SkipWithError("a write did not reach the file");
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    BenchStore b;
    for (int i = 0; i < 40; ++i) b.store->set_int("Key" + std::to_string(i), i);
    b.store->set_int("TotalCash", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(b.store->get_int("TotalCash"));
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PurchaseTransaction(benchmark::State& state) {
    BenchStore b;
    b.store->set_int("TotalCash", 1 << 30);
    int plane = 0;
    for (auto _ : state) {
        const bool ok = b.store->transaction([&] {
            b.store->set_int("TotalCash", b.store->get_int("TotalCash") - 1);
            b.store->set_int("UnlockItem" + std::to_string(1 + plane++ % 10), 1);
        });
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_PurchaseTransaction)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The sqlite3 shell holding `file` in a write transaction until it is killed; -1 if it cannot run.
pid_t hold_write_lock(const std::filesystem::path& file) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const char script[] = "BEGIN EXCLUSIVE;\n.print locked\n";
        if (::write(in[1], script, sizeof script - 1) < 0) ::_exit(126);
        ::dup2(in[0], 0);  // it keeps the writing end itself, so its input never ends
        ::dup2(out[1], 1);
        ::execlp("sqlite3", "sqlite3", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char buf[16] = {};
    const bool locked = pid > 0 && ::read(out[0], buf, sizeof buf - 1) > 0;
    ::close(out[0]);
    ::close(in[0]);
    ::close(in[1]);
    if (!locked && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void BM_SetIntWhileLocked(benchmark::State& state) {
    BenchStore b;
    b.store->set_int("TotalCash", 0);
    const pid_t locker = hold_write_lock(b.store->file());
    if (locker < 0) {
        state.SkipWithError("the sqlite3 shell cannot hold the store locked");
        return;
    }
    int v = 0;
    for (auto _ : state) b.store->set_int("TotalCash", ++v);
    const bool held = !b.store->saved();
    ::kill(locker, SIGKILL);
    ::waitpid(locker, nullptr, 0);
    if (!held) state.SkipWithError("the lock did not hold the writes back");
    if (!b.store->retry()) state.SkipWithError("the held writes did not land once the lock went");
}
BENCHMARK(BM_SetIntWhileLocked)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
