// Saving and loading a replay of the large stage with a one-hour key log in
// which both words change every frame (216,000 entries in each list): each
// should stay under 40 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/replay.h"
#include "app/save_data.h"
#include "big_stage.h"
#include "data/stage/stage_data.h"

namespace {

// Measures writing and reading one replay file, with both benchmarks sharing a stage, log, start
// state and file path that are built on first use. The loading benchmark writes the file itself
// first, so it also works when run alone.
constexpr std::int32_t kFrames = 60 * 60 * 60;

struct cReplayBench {
    cStageData stage;
    cReplayData log;
    cSaveData start;
    std::string file;

    cReplayBench() {
        bench::BuildBigStage(stage);
        // The masks wrap at 16 and 256, yet neighbouring frames still differ in both words: frame
        // 15 gives 15 and 15, frame 16 gives 0 and 16.
        for (std::int32_t frame = 0; frame < kFrames; ++frame)
            log.AddFrame(static_cast<std::uint16_t>(frame & 15), static_cast<std::uint16_t>(frame & 0xFF));
        file = (std::filesystem::temp_directory_path() /
                ("quorvel-replay-bench-" + std::to_string(getpid()) + ".kyl7_217"))
                   .string();
    }
    ~cReplayBench() { std::filesystem::remove(file); }
};

cReplayBench& Bench() {
    // Built on the first call, before either timed loop, and destroyed at normal exit, which
    // removes the file.
    static cReplayBench bench;
    return bench;
}

void BM_SaveReplayFile(benchmark::State& state) {
    cReplayBench& b = Bench();
    for (auto _ : state)
        if (SaveReplayFile(b.log, b.file, b.stage, b.start) != 1) state.SkipWithError("the replay was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(b.file));
}
BENCHMARK(BM_SaveReplayFile)->Unit(benchmark::kMillisecond);

void BM_LoadReplayFile(benchmark::State& state) {
    cReplayBench& b = Bench();
    SaveReplayFile(b.log, b.file, b.stage, b.start);
    // Declared outside the loop, so each load goes into objects the previous one filled; the
    // entries counter shows what the last load left.
    cStageData stage;
    cReplayData log;
    cSaveData play;
    for (auto _ : state)
        if (LoadReplayFile(log, b.file, stage, play) != 1) state.SkipWithError("the replay was not read");
    state.counters["entries"] = static_cast<double>(log.m_DirWords.size());
}
BENCHMARK(BM_LoadReplayFile)->Unit(benchmark::kMillisecond);

}  // namespace
