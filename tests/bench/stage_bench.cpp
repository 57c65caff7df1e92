// Loading a large stage from a file in the page cache: a 500 by 100 block
// map, every cell holding a block, and 2,000 placed characters with a flow
// each. The whole load (marker test, loader thread, read, normalisation)
// should stay under 20 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"

namespace {

constexpr std::int16_t kWidth = 500;
constexpr std::int16_t kHeight = 100;
constexpr std::int32_t kCharas = 2000;

// The file, written once per run into the temporary folder.
const std::string& BenchFile() {
    static const std::string path = [] {
        const std::string name =
            (std::filesystem::temp_directory_path() / ("quorvel-stage-bench-" + std::to_string(getpid()) + ".lvl7_000"))
                .string();
        cStageData stage;
        stage.m_nMapWidth = kWidth;
        stage.m_nMapHeight = kHeight;
        stage.m_nBorderX = kWidth * 32;
        stage.m_nBorderY = kHeight * 32;
        ResetBlockList(stage.m_PaletteBlocks, 8);
        ResetCharaList(stage.m_PaletteCharas, 8);
        cBlockData block = DefaultBlock();
        block.m_nImage = 3;
        block.m_nSolid = 1;
        stage.m_Blocks.reserve(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::int16_t row = 0; row < kHeight; ++row)
            for (std::int16_t col = 0; col < kWidth; ++col) {
                block.m_nCol = col;
                block.m_nRow = row;
                block.m_nImage = static_cast<std::int16_t>(1 + (col + row) % 7);
                stage.m_Blocks.push_back(block);
            }
        cCharaData chara = DefaultChara();
        chara.m_nImage = 2;
        chara.m_nHeldItem = -1;
        chara.m_FlowList.resize(1);
        chara.m_FlowList[0].m_nTrigger = 3;
        chara.m_FlowList[0].m_CommandList.resize(2);
        for (std::int32_t i = 0; i < kCharas; ++i) {
            chara.m_nCol = static_cast<std::int16_t>(i % kWidth);
            chara.m_nRow = static_cast<std::int16_t>(i / kWidth);
            chara.m_nKind = i == 0 ? 0 : 1;
            stage.m_Charas.push_back(chara);
        }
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
