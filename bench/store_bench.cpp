// Costs of the settings store: a durable write (one synced WAL commit), a cached read, and a
// colour written through the codec.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/race/settings/StoredValueCodec.h"

namespace {

namespace fs = std::filesystem;

// A store file in a temporary folder that is removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "brisklane-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir_ = tmpl;
        store_ = engine::SettingsStore::open((dir_ / "settings.db").string());
    }
    ~TempStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    engine::SettingsStore& operator*() { return *store_; }
    engine::SettingsStore* operator->() { return store_.get(); }

private:
    fs::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

const std::string kKeys[] = {"race.best_lap", "race.coins", "audio.volume", "car.selected"};

void BM_StoreWriteInt(benchmark::State& state) {
    engine::log::setQuiet(true);
    TempStore store;
    if (!store->persistent()) state.SkipWithError("the store could not open a file");
    int32_t value = 0;
    for (auto _ : state) {
        // Every value differs from the last one stored, so each call really reaches the disk.
        store->setInt(kKeys[static_cast<size_t>(value) % 4], value);
        ++value;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(store->getInt(kKeys[0]));
}
BENCHMARK(BM_StoreWriteInt);

void BM_StoreReadInt(benchmark::State& state) {
    engine::log::setQuiet(true);
    TempStore store;
    for (size_t i = 0; i < 4; ++i) store->setInt(kKeys[i], static_cast<int32_t>(i) * 10);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(kKeys[i & 3]));
        ++i;
    }
}
BENCHMARK(BM_StoreReadInt);

void BM_StoreWriteColor(benchmark::State& state) {
    engine::log::setQuiet(true);
    TempStore store;
    if (!store->persistent()) state.SkipWithError("the store could not open a file");
    float shade = 0.0f;
    for (auto _ : state) {
        shade += 1.0f / 1024.0f;
        const engine::Color c{shade, 0.5f, 1.0f - shade, 1.0f};
        benchmark::DoNotOptimize(c);
        game::StoredValueCodec::setColor(*store, "car.paint", c);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(store->getString("car.paint"));
}
BENCHMARK(BM_StoreWriteColor);

}  // namespace

BENCHMARK_MAIN();
