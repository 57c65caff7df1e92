// Loading a large stage from a file in the page cache: a 500 by 100 block
// map, every cell holding a block, and 2,000 placed characters with a flow
// each. The read should stay under 5 ms, and the whole load (marker test,
// loader thread, read, normalisation) under 8 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "big_stage.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"

namespace {

// The file, written once per run into the temporary folder.
const std::string& BenchFile() {
    static const std::string path = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / ("quorvel-stage-bench-" + std::to_string(getpid()) + ".lvl7_000"))
                .string();
        cStageData stage;
        bench::BuildBigStage(stage);
        stage.Save(name);
        std::atexit([] { std::filesystem::remove(BenchFile()); });
        return name;
    }();
    return path;
}

void BM_LoadStageFile(benchmark::State& state) {
    const std::string& file = BenchFile();
    for (auto _ : state) {
        const bool loaded = LoadStageFile(file, 0);
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("the stage did not load");
    }
    state.counters["blocks"] = static_cast<double>(g_StageData.m_Blocks.size());
    state.counters["charas"] = static_cast<double>(g_StageData.m_Charas.size());
}
BENCHMARK(BM_LoadStageFile)->Unit(benchmark::kMillisecond);

// The read alone, on the calling thread.
void BM_ReadStage(benchmark::State& state) {
    const std::string& file = BenchFile();
    cStageData stage;
    for (auto _ : state) benchmark::DoNotOptimize(stage.Load(file));
}
BENCHMARK(BM_ReadStage)->Unit(benchmark::kMillisecond);

}  // namespace
