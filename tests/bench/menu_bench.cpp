// The menus' costly frames, over the sample game's bitmaps:
//  - one frame of the world map at 32 bits with the view full of cells and
//    50 points in it (the back picture, 300 cells, the points, the marker,
//    the lives, a stage's title): under 0.3 ms;
//  - reading the headers of 99 used save slots (the continue list and the
//    save list do it each time they open): under 15 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_main.h"
#include "app/save_data.h"
#include "app/world_map.h"
#include "data/world_map/world_map_data.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "support/screen.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own, with the sample's bitmaps.
void EnterScratchFolder() {
    static const fs::path folder = [] {
        const fs::path path = fs::temp_directory_path() / ("quorvel-menu-bench-" + std::to_string(getpid()));
        fs::create_directories(path / "user_data" / "story");
        fs::create_directory_symlink(fs::path(QUORVEL_SAMPLE_DIR) / "bmp", path / "bmp");
        std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("quorvel-menu-bench-" + std::to_string(getpid()))); });
        return path;
    }();
    fs::current_path(folder);
}

void SetUpScreen() {
    EnterScratchFolder();
    InitLog("Report_Game.txt");
    testscreen::MakeScreen(32, 0);
    DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp");
    g_SavedPalette = g_ColorTable;
    DDSetTransmit("bmp\\plt\\Palette.bmp");
    CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount);
}

// 20 by 15 cells, the marker on (9, 7): the view shows the whole map and
// the back picture covers it. 50 points, each with an entry that needs a
// switch before the one that counts.
void MakeMap() {
    cWorldMapData& map = g_WorldMapData;
    map.SetDefault();
    for (std::size_t i = 0; i < map.m_Cells.size(); ++i) map.m_Cells[i] = 5 + static_cast<std::int32_t>(i % 5);
    map.m_bBackPicture = 1;
    map.m_strBackPicture = "bmp\\WorldBack.bmp";
    for (std::int32_t i = 0; i < 50; ++i) {
        cWorldPointData point;
        point.SetDefault();
        point.m_nX = i % 20;
        point.m_nY = 2 + i / 20 * 5;
        cWorldStageData locked;
        locked.m_nNeedSwitch = 500;
        cWorldStageData open;
        open.m_nIcon = i % 3;
        open.m_nStageNo = i % 4;
        open.m_strTitle = "ステージ";
        point.m_Stages = {locked, open};
        map.m_Points.push_back(point);
    }
    // The marker on a point, so the stage's information shows.
    g_PlayData.m_nMapX = 9;
    g_PlayData.m_nMapY = 7;
}

void BM_WorldMapFrame(benchmark::State& state) {
    SetUpScreen();
    MakeMap();
    cWorldMap scene;
    scene.Run();  // the set-up and the first fade step
    scene.m_nState = 1;
    for (auto _ : state) {
        scene.Run();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadSaveSlots(benchmark::State& state) {
    EnterScratchFolder();
    InitLog("Report_Game.txt");
    cSaveData data;
    for (std::int32_t n = 0; n < kSaveSlotCount; ++n) data.SaveSlot(n);
    InitSaveSlots(kSaveSlotCount);
    for (auto _ : state) {
        LoadSaveSlots(g_SaveSlots);
        benchmark::ClobberMemory();
    }
    state.counters["used"] = static_cast<double>(kSaveSlotCount);
}
BENCHMARK(BM_LoadSaveSlots)->Unit(benchmark::kMillisecond);

}  // namespace
