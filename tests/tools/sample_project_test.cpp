// The sample project read back: through the game's own readers without a
// refusal or a checked access, through the independent Python readers with
// the same values, and as the game uses it (every file it names is there,
// the world map leads through the stages in their order).
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/project_read_context.h"
#include "data/database/database.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/paths.h"
#include "platform/base/log.h"
#include "sample/stage_grid.h"
#include "data/reference_files.h"
#include "tools/sample_folder.h"

namespace {

class SampleProject : public ::testing::Test {
protected:
    void SetUp() override {
        samplefolder::Copy(".");
        samplefolder::CopyProjectAsData();
        ASSERT_TRUE(InitLog("Report_Game.txt"));
    }
    void TearDown() override {
        g_Database.SetDefault();
        g_SystemData.SetDefault();
        g_WorldMapData.SetDefault();
        g_CommonPalette = cCommonPalette();
        SetReadContext(nullptr);
    }
    // The report log holds a line for every refusal and checked access.
    static std::string Report() { return testfiles::Read("Report_Game.txt"); }

    static void LoadAll() {
        ASSERT_TRUE(g_Database.Load());
        ASSERT_TRUE(g_SystemData.Load(VecAt(g_DataPath, 35)));
        ASSERT_TRUE(g_WorldMapData.Load(VecAt(g_DataPath, 13)));
        // As the start-up does: the palette is read against the project.
        InstallProjectReadContext(false);
        ASSERT_TRUE(g_CommonPalette.Load(VecAt(g_DataPath, 7)));
    }
};

TEST_F(SampleProject, ReadsWithoutARefusalAndEveryNamedFileIsThere) {
    LoadAll();
    EXPECT_EQ(Report(), "");
    const cDatabase& db = g_Database;
    std::vector<std::string> named;
    for (std::size_t k = 1; k < db.m_Sounds.size(); ++k) named.push_back(db.m_Sounds[k].m_strFile);
    for (std::size_t k = 1; k < db.m_Bgms.size(); ++k) named.push_back(db.m_Bgms[k].m_strFile);
    for (std::size_t k = 1; k < db.m_Effects.size(); ++k) named.push_back(db.m_Effects[k].m_strFile);
    for (std::size_t k = 1; k < db.m_Pictures.size(); ++k) named.push_back(db.m_Pictures[k].m_strFile);
    ASSERT_EQ(g_SystemData.m_SoundFiles.size(), 17u);
    for (const std::string& file : g_SystemData.m_SoundFiles) named.push_back(file);
    named.push_back(g_WorldMapData.m_strBackPicture);
    for (const std::string& file : named) EXPECT_TRUE(host::IsRegularFile(file)) << file;

    // Every menu scene has its music; the picture menu has a row per entry.
    for (const std::int32_t number : g_SystemData.m_BgmNumbers) {
        EXPECT_GE(number, 1);
        EXPECT_LT(static_cast<std::size_t>(number), db.m_Bgms.size());
    }
    EXPECT_EQ(g_SystemData.m_bPictureMenu, 1);
    EXPECT_EQ(g_SystemData.m_TitleMenu.size(), 7u);
    // Character effects and screen effects of every entry but none have a kind.
    for (std::size_t k = 1; k < db.m_CharaEffects.size(); ++k) EXPECT_NE(db.m_CharaEffects[k].m_nType, 0) << k;
    for (std::size_t k = 1; k < db.m_ScrEffects.size(); ++k) EXPECT_NE(db.m_ScrEffects[k].m_nType, 0) << k;
}

// The points of the map that can be reached from the start when the stages
// of cleared (stage numbers) may be passed and the others stop the walk. A
// point stands for its first entry whose switch is on (a cleared stage turns
// its number's switch on): a stage, a road, or a wall that cannot be entered.
std::set<std::int32_t> ReachableStages(const cWorldMapData& map, const std::set<std::int32_t>& cleared) {
    const auto walkable = [&](int x, int y) {
        const std::int32_t chip = map.m_Cells[static_cast<std::size_t>((y << map.m_nPitchShift) + x)];
        return !map.m_Chips[static_cast<std::size_t>(chip)].m_bBlocked;
    };
    std::set<std::int32_t> reached;
    std::vector<bool> seen(static_cast<std::size_t>(map.m_nWidth * map.m_nHeight), false);
    std::deque<std::pair<int, int>> open{{map.m_nStartX, map.m_nStartY}};
    seen[static_cast<std::size_t>(map.m_nStartY * map.m_nWidth + map.m_nStartX)] = true;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        bool passes = true;
        for (const cWorldPointData& point : map.m_Points) {
            if (point.m_nX != x || point.m_nY != y) continue;
            for (const cWorldStageData& entry : point.m_Stages) {
                if (entry.m_nNeedSwitch > 0 && cleared.count(entry.m_nNeedSwitch) == 0) continue;
                if (entry.m_nKind == 0) {
                    reached.insert(entry.m_nStageNo);
                    passes = cleared.count(entry.m_nStageNo) != 0;
                } else {
                    passes = entry.m_nKind != 2;
                }
                break;
            }
        }
        if (!passes) continue;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= map.m_nWidth || ny >= map.m_nHeight) continue;
            if (seen[static_cast<std::size_t>(ny * map.m_nWidth + nx)] || !walkable(nx, ny)) continue;
            seen[static_cast<std::size_t>(ny * map.m_nWidth + nx)] = true;
            open.emplace_back(nx, ny);
        }
    }
    return reached;
}

TEST_F(SampleProject, TheWorldMapLeadsThroughTheStagesInOrder) {
    LoadAll();
    const cWorldMapData& map = g_WorldMapData;
    ASSERT_EQ(map.m_Points.size(), 4u);
    EXPECT_EQ(ReachableStages(map, {}), (std::set<std::int32_t>{1}));
    EXPECT_EQ(ReachableStages(map, {1}), (std::set<std::int32_t>{1, 2}));
    EXPECT_EQ(ReachableStages(map, {1, 2}), (std::set<std::int32_t>{1, 2, 3}));

    // Each point enters a stage that the stage sources hold, and none lies
    // on the start cell (it would be entered at once).
    sample::Legend legend;
    std::vector<sample::StageGrid> stages;
    ASSERT_TRUE(sample::LoadStageSources(std::string(QUORVEL_SAMPLE_SOURCES) + "/stages", legend, stages));
    std::set<std::string> files;
    for (const sample::StageGrid& stage : stages) files.insert("data\\lvl7\\" + stage.file + ".lvl7");
    int gates = 0;
    for (const cWorldPointData& point : map.m_Points) {
        EXPECT_FALSE(point.m_nX == map.m_nStartX && point.m_nY == map.m_nStartY);
        if (point.m_Stages[0].m_nKind == 0) {
            EXPECT_EQ(files.count(point.m_Stages[0].m_strStageFile), 1u) << point.m_Stages[0].m_strStageFile;
            continue;
        }
        // The gate: a road once stage 1 is cleared, a wall before.
        ++gates;
        ASSERT_EQ(point.m_Stages.size(), 2u);
        EXPECT_EQ(point.m_Stages[0].m_nKind, 1);
        EXPECT_EQ(point.m_Stages[0].m_nNeedSwitch, 1);
        EXPECT_EQ(point.m_Stages[1].m_nKind, 2);
        EXPECT_EQ(point.m_Stages[1].m_nNeedSwitch, 0);
    }
    EXPECT_EQ(gates, 1);
}

// What the game reads, written again by the game's writers and by the Python
// references: at version 217 the files are their own canonical form, so any
// value either reader took differently shows as different bytes.
TEST_F(SampleProject, BothReadersWriteTheFilesBackUnchanged) {
    LoadAll();
    cDatabase& db = g_Database;
    const auto cppCanon = [](auto& list, const std::string& name) {
        cRecordWriter out(name);
        WriteRecordList(out, list);
        return reference::Bytes(out);
    };
    const std::pair<const char*, std::string> lists[] = {
        {"anime_set", cppCanon(db.m_AnimeSets, "a")},       {"anime", cppCanon(db.m_Animes, "a")},
        {"bmp_chara_exc", cppCanon(db.m_BmpCharaExcs, "a")}, {"sword_type", cppCanon(db.m_SwordTypes, "a")},
        {"effect", cppCanon(db.m_Effects, "a")},             {"chara_effect", cppCanon(db.m_CharaEffects, "a")},
        {"scr_effect", cppCanon(db.m_ScrEffects, "a")},      {"picture", cppCanon(db.m_Pictures, "a")},
        {"sound", cppCanon(db.m_Sounds, "a")},               {"bgm", cppCanon(db.m_Bgms, "a")},
    };
    for (std::size_t i = 0; i < std::size(lists); ++i) {
        const std::string path = host::ResolvePath(VecAt(g_DataPath, 15 + 2 * static_cast<std::int32_t>(i)));
        const std::string file = testfiles::Read(path);
        EXPECT_EQ(lists[i].second, file) << path;
        reference::Run("database.py", std::string("canon ") + lists[i].first + " '" + path + "'");
        EXPECT_EQ(testfiles::Read(path + ".canon"), file) << path;
    }

    const std::string system = host::ResolvePath(VecAt(g_DataPath, 35));
    EXPECT_EQ(reference::Written(g_SystemData), testfiles::Read(system));
    reference::Run("system_data.py", "canon '" + system + "' --bgm-count " + std::to_string(db.m_Bgms.size()));
    EXPECT_EQ(testfiles::Read(system + ".canon"), testfiles::Read(system));

    const std::string palette = host::ResolvePath(VecAt(g_DataPath, 7));
    EXPECT_EQ(reference::Written(g_CommonPalette), testfiles::Read(palette));

    const std::string world = host::ResolvePath(VecAt(g_DataPath, 13));
    EXPECT_EQ(reference::Written(g_WorldMapData), testfiles::Read(world));
    reference::Run("world_map.py", "canon '" + world + "'");
    EXPECT_EQ(testfiles::Read(world + ".canon"), testfiles::Read(world));
}

}  // namespace
