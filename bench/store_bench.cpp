// Preference store costs: a durable one-key write (WAL, synchronous FULL) on a real file,
// a read from memory, and a two-key purchase transaction. Budget: a write at most 1 ms median.
#include "platform/store/pref_store.h"

#include <benchmark/benchmark.h>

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

}  // namespace
