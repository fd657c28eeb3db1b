// The saved progress store on a real file: a read is what every garage and level screen does
// on each refresh, a write is one committed, synced transaction (a purchase, a finished level).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary folder, removed again when the benchmark ends.
class TempStore {
  public:
    TempStore() {
        dir_ = fs::temp_directory_path() / ("haulroad_bench_store_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::string error;
        store_ = hr::Store::open((dir_ / "progress.db").string(), error);
        if (store_ == nullptr) error_ = error;
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    hr::Store* store() const { return store_.get(); }
    const std::string& error() const { return error_; }

  private:
    fs::path dir_;
    std::unique_ptr<hr::Store> store_;
    std::string error_;
};

void BM_StoreRead(benchmark::State& state) {
    TempStore temp;
    if (temp.store() == nullptr) {
        state.SkipWithError(temp.error().c_str());
        return;
    }
    // A realistic file: every key family of a played-through game.
    for (int i = 0; i < 20; ++i) {
        temp.store()->setInt("Bus" + std::to_string(i), 1);
        temp.store()->setInt("DayLevel" + std::to_string(i), 1);
    }
    temp.store()->setInt("TotalCash", 12345);
    for (auto _ : state) benchmark::DoNotOptimize(temp.store()->getInt("TotalCash"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    TempStore temp;
    if (temp.store() == nullptr) {
        state.SkipWithError(temp.error().c_str());
        return;
    }
    int value = 0;
    for (auto _ : state) temp.store()->setInt("TotalCash", ++value);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
