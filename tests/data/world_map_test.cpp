// The world map: defaults, the grid's size operations, the checks of a read,
// grids that cannot be used, and the reference's reading of every version and
// of cut and damaged files.
#include "data/world_map/world_map_data.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "data/reference_files.h"
#include "platform/base/log.h"

namespace {

// A 6 x 3 grid (pitch 8) with cells numbered by their place, points inside
// and outside the grid, and spare points that are never dropped.
const char* const kValues = R"({
  "width": 6, "height": 3, "pitch": 8, "shift": 3, "start_x": 2, "start_y": 1, "back_color": 5,
  "back_picture": 1, "name": "マップ\r", "back_picture_file": "bmp\\back.bmp",
  "chips": [{"chip_value": 3, "blocked": 1, "image": 7, "chip_text": "c", "label": "通行不可"}, {"image": 2}, {}],
  "cells": [0, 1, 2, 3, 4, 5, 90, 91, 10, 11, 12, 13, 14, 15, 92, 93, 20, 21, 22, 23, 24, 25, 94, 95],
  "points": [{"x": 1, "y": 1, "name": "p1", "stages": [
                {"kind": 0, "icon": 1, "stage_no": 3, "always_open": 1, "replayable": 1, "clear_action": 2,
                 "need_switch": 4, "need_var": 5, "need_value": -6, "need_compare": 3, "need_total": 700,
                 "title": "ステージ", "stage_file": "data\\lvl7\\s.lvl7"},
                {"kind": 2, "need_total": 1}]},
             {"x": 6, "y": 0, "name": "outside"},
             {"x": 0, "y": 3, "name": "below"},
             {"x": -1, "y": 2, "name": "left", "stages": []}],
  "spare_points": [{"x": 60, "y": 60, "name": "デフォルト"}, {"x": 0, "y": 0, "stages": [{"need_total": 9}]}]
})";

// Shared ground for the tests below, which hold cWorldMapData against a separate script,
// world_map.py. The script writes the input files and its own reading of them, and the class must
// read the same files to the same text. Files have fixed relative names, so a later write under
// the same name replaces the earlier one.
class WorldMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        // Both globals are set before each test, so no test depends on what ran before it. 217 is
        // also the default version of WriteFixture.
        g_nDataVersion = 217;
        g_bStripCR = 1;
    }
    // The flag is global and would otherwise stay on for tests outside this fixture.
    void TearDown() override { g_bStripCR = 0; }

    // Loads a file and writes it back, so that one string comparison covers the whole map. A
    // refused file gives the word "unusable", which the script's output must match as well.
    static std::string Canon(const std::string& file) {
        cWorldMapData map;
        if (!map.Load(file)) return "unusable";
        return reference::Written(map);
    }

    // One run of the script handles the whole list and leaves a .canon file beside each input. The
    // strip flag is passed on as it stands at the call, so both sides treat carriage returns
    // alike. The first difference ends the loop, and its message names the file.
    static void ExpectSameReading(const std::vector<std::string>& files) {
        reference::Run("world_map.py", "canon" + reference::Join(files) + (g_bStripCR != 0 ? " --strip-cr" : ""));
        for (const std::string& file : files) ASSERT_EQ(Canon(file), testfiles::Read(file + ".canon")) << file;
    }

    // values.json is only a stepping stone, overwritten by each call; the script turns it into the
    // map file in the layout of the given version.
    static void WriteFixture(const std::string& values, const std::string& file, int version = 217) {
        reference::WriteValues("values.json", values.c_str());
        reference::Run("world_map.py", "write values.json " + file + " --version " + std::to_string(version));
    }

    // kValues with its first line of base values replaced.
    static std::string WithBase(const std::string& base) {
        // The cut runs from "width" up to, but not including, "start_x", so the base must bring
        // width, height, pitch and shift without a trailing comma. The 24 cells stay as they are,
        // whatever size the base claims.
        std::string values = kValues;
        const std::size_t from = values.find("\"width\"");
        const std::size_t to = values.find("\"start_x\"");
        return values.replace(from, to - from, base + ", ");
    }
};

TEST_F(WorldMapTest, Defaults) {
    const cWorldMapData map;
    EXPECT_EQ(map.m_nWidth, 20);
    EXPECT_EQ(map.m_nHeight, 15);
    EXPECT_EQ(map.m_nPitch, 32);
    EXPECT_EQ(map.m_nPitchShift, 5);
    // Rows are laid out by the pitch, not the width: 15 rows of 32 make 480 cells, of which 20 in
    // each row are visible.
    EXPECT_EQ(map.m_Cells, std::vector<std::int32_t>(480, 0));
    ASSERT_EQ(map.m_Chips.size(), 10u);
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(map.m_Chips[i].m_nImage, i);
        EXPECT_EQ(map.m_Chips[i].m_bBlocked, i < 5 ? 1 : 0);
        EXPECT_EQ(map.m_Chips[i].m_strLabel, i < 5 ? "通行不可" : "通行可");
    }
    EXPECT_EQ(map.m_nStartX, 9);
    EXPECT_EQ(map.m_nStartY, 7);
    EXPECT_EQ(map.m_nBackColor, 16);
    EXPECT_EQ(map.m_bBackPicture, 0);
    EXPECT_EQ(map.m_strName, "ワールド");
    EXPECT_TRUE(map.m_Points.empty());
    ASSERT_EQ(map.m_SparePoints.size(), 1u);
    EXPECT_EQ(map.m_SparePoints[0].m_strName, "デフォルト");
    EXPECT_EQ(map.m_SparePoints[0].m_Stages.size(), 1u);
}

TEST_F(WorldMapTest, PitchAndShiftOfAWidth) {
    // Each row is a width, the smallest power of two that holds it, and that power's exponent: 17
    // needs 32, which is 1 << 5, while 32 itself still fits in 32.
    const std::vector<std::array<std::int32_t, 3>> cases = {
        {1, 1, 0}, {2, 2, 1}, {3, 4, 2}, {4, 4, 2}, {17, 32, 5}, {20, 32, 5}, {32, 32, 5}, {33, 64, 6},
        {1 << 30, 1 << 30, 30}};
    for (const auto& [width, pitch, shift] : cases) {
        // Starting from -1, which is no valid result, shows an output that was never set.
        std::int32_t p = -1, s = -1;
        GetPitchShift(width, p, s);
        EXPECT_EQ(p, pitch) << width;
        EXPECT_EQ(s, shift) << width;
    }
}

TEST_F(WorldMapTest, SetSizeKeepsTheOverlappingCells) {
    cWorldMapData map;
    for (std::int32_t y = 0; y < 15; ++y)
        for (std::int32_t x = 0; x < 20; ++x) map.m_Cells[(y << 5) + x] = 100 * y + x;
    // Wider and lower at once: columns are added and rows 10 to 14 fall away. The pitch grows from
    // 32 to 64, so each kept cell must move. The cell at column 3, row 2 goes from index 67 to 131
    // and keeps its value 203.
    ASSERT_EQ(map.SetSize(40, 10), 1);
    EXPECT_EQ(map.m_nPitch, 64);
    EXPECT_EQ(map.m_nPitchShift, 6);
    // The check runs over the full pitch, so the new columns 20 to 39 and the padding 40 to 63
    // must be zero too.
    ASSERT_EQ(map.m_Cells.size(), 640u);
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 64; ++x)
            ASSERT_EQ(map.m_Cells[(y << 6) + x], x < 20 ? 100 * y + x : 0) << x << "," << y;
}

TEST_F(WorldMapTest, SetSizeRefusesSizesItCannotHold) {
    cWorldMapData map;
    // Index 33 is column 1 of row 1 at pitch 32; its value shows that a refusal leaves the cells
    // alone.
    map.m_Cells[33] = 7;
    // Below 1 (a negative size would make a negative cell count), and grids
    // whose cells cannot be numbered in 32 bits.
    for (const auto& [width, height] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {0, 5}, {5, 0}, {-1, 5}, {5, -3}, {(1 << 30) + 1, 1}, {1 << 16, 1 << 15}}) {
        // The last two pairs pass the limit by little: a width of 2^30 + 1 would need a pitch of
        // 2^31, and 65536 x 32768 gives 2^31 cells. The same map is used throughout, so each
        // refusal must leave it whole for the next.
        EXPECT_EQ(map.SetSize(width, height), 0) << width << " x " << height;
        EXPECT_EQ(map.m_nWidth, 20);
        EXPECT_EQ(map.m_nHeight, 15);
        EXPECT_EQ(map.m_Cells.size(), 480u);
        EXPECT_EQ(map.m_Cells[33], 7);
    }
    // The size still says 20 x 15 while the cell list is empty, so there is nothing to carry over
    // and the grid must come out full of zeros.
    cWorldMapData empty;
    empty.m_Cells.clear();
    ASSERT_EQ(empty.SetSize(20, 15), 1);
    EXPECT_EQ(empty.m_Cells, std::vector<std::int32_t>(480, 0));
}

TEST_F(WorldMapTest, ValidatePullsTheStartCellAndDropsOutsidePoints) {
    cWorldMapData map;
    map.m_nStartX = 25;
    map.m_nStartY = 3;
    // The first two points are both to be dropped and stand side by side, which would show a
    // removal loop that skips the entry after a removed one.
    for (const auto& [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {20, 0}, {21, 0}, {3, 4}, {-1, 2}, {19, 15}, {19, 14}}) {
        map.m_Points.emplace_back();
        map.m_Points.back().m_nX = x;
        map.m_Points.back().m_nY = y;
    }
    map.m_SparePoints[0].m_nX = 99;
    map.Validate();
    // 25 is pulled to the last column, 20 - 1; row 3 was inside and stays.
    EXPECT_EQ(map.m_nStartX, 19);
    EXPECT_EQ(map.m_nStartY, 3);
    ASSERT_EQ(map.m_Points.size(), 3u);
    EXPECT_EQ(map.m_Points[0].m_nX, 3);
    // Only the right and lower edges count here: a point at x -1 is kept.
    EXPECT_EQ(map.m_Points[1].m_nX, -1);
    EXPECT_EQ(map.m_Points[2].m_nY, 14);
    EXPECT_EQ(map.m_SparePoints.size(), 1u);

    // The start cell follows the same rule, with no lower limit applied.
    map.m_nStartX = -5;
    map.Validate();
    EXPECT_EQ(map.m_nStartX, -5);

    // Lookups return pointers into m_Points, so these indices are the ones after the drop.
    EXPECT_EQ(map.FindEntryAt(-1, 2), &map.m_Points[1]);
    EXPECT_EQ(map.FindEntry(CellPos{19, 14}), &map.m_Points[2]);
    EXPECT_EQ(map.FindEntryAt(99, 0), nullptr);
}

TEST_F(WorldMapTest, EveryVersionReadsLikeTheReference) {
    std::vector<std::string> files;
    for (const int version : {0, 208, 209, 217, 300}) {
        files.push_back("v" + std::to_string(version) + ".dat");
        WriteFixture(kValues, files.back(), version);
    }
    ExpectSameReading(files);

    cWorldMapData map;
    ASSERT_TRUE(map.Load("v208.dat"));
    // Of the four points, x 6 lies past the last column 5 and y 3 past the last row 2, which
    // leaves p1 and left.
    ASSERT_EQ(map.m_Points.size(), 2u);
    EXPECT_EQ(map.m_Points[0].m_strName, "p1");
    EXPECT_EQ(map.m_Points[1].m_strName, "left");
    EXPECT_TRUE(map.m_Points[1].m_Stages.empty());
    // Version 208 reads the total as 0 although the values hold 700; from 209 on it is read, as
    // the next load shows.
    for (const cWorldStageData& stage : map.m_Points[0].m_Stages) EXPECT_EQ(stage.m_nNeedTotal, 0);
    ASSERT_TRUE(map.Load("v209.dat"));
    EXPECT_EQ(map.m_Points[0].m_Stages[0].m_nNeedTotal, 700);
    EXPECT_EQ(map.m_Points[0].m_Stages[0].m_nNeedValue, -6);
    EXPECT_EQ(map.m_Points[0].m_Stages[0].m_strStageFile, "data\\lvl7\\s.lvl7");
    // Row 2 starts at 2 << 3 = 16, so column 5 is index 21, which holds 25.
    EXPECT_EQ(map.m_Cells[(2 << 3) + 5], 25);
    EXPECT_EQ(map.m_SparePoints.size(), 2u);
    // The name was written with a carriage return at its end, removed because g_bStripCR is on.
    EXPECT_EQ(map.m_strName, "マップ");
}

TEST_F(WorldMapTest, ACurrentFileIsWrittenBackByteForByte) {
    // Points inside the grid only, which a write keeps.
    std::string values = kValues;
    // Cuts out the two neighbouring points at (6, 0) and (0, 3), which a load would drop and the
    // written file would then lack.
    values.replace(values.find("{\"x\": 6"), values.find("{\"x\": -1") - values.find("{\"x\": 6"), "");
    WriteFixture(values, "current.dat");
    // With stripping on, the carriage return in the name would be lost and the bytes would differ.
    g_bStripCR = 0;
    EXPECT_EQ(Canon("current.dat"), testfiles::Read("current.dat"));
}

TEST_F(WorldMapTest, AGridThatCannotBeUsedReadsAsAFileThatCannotBeOpened) {
    std::vector<std::string> files;
    for (const char* base : {R"("width": 0, "height": 3, "pitch": 8, "shift": 3)",
                             R"("width": 6, "height": -1, "pitch": 8, "shift": 3)",
                             R"("width": 65536, "height": 32768, "pitch": 65536, "shift": 16)",
                             R"("width": 1073741825, "height": 1, "pitch": 0, "shift": 0)"}) {
        files.push_back("unusable" + std::to_string(files.size()) + ".dat");
        WriteFixture(WithBase(base), files.back());
    }
    ExpectSameReading(files);
    for (const std::string& file : files) {
        cWorldMapData map;
        // A marker set beforehand shows that a failed load leaves the map as it was, with the
        // default size, cells and chips still in place.
        map.m_strName = "before";
        EXPECT_FALSE(map.Load(file)) << file;
        EXPECT_EQ(map.m_strName, "before");
        EXPECT_EQ(map.m_nWidth, 20);
        EXPECT_EQ(map.m_Cells.size(), 480u);
        EXPECT_EQ(map.m_Chips.size(), 10u);
    }
}

TEST_F(WorldMapTest, AnUnusablePitchIsMadeAgainFromTheWidth) {
    // Each pair gives the stored base values and the pitch and shift expected after the load. The
    // first four fail in turn by a shift too large, a negative shift, a pitch below the width 6,
    // and a pitch that is not 1 << shift.
    const std::vector<std::pair<const char*, std::array<std::int32_t, 2>>> cases = {
        {R"("width": 6, "height": 3, "pitch": 8, "shift": 40)", {8, 3}},
        {R"("width": 6, "height": 3, "pitch": 8, "shift": -1)", {8, 3}},
        {R"("width": 6, "height": 3, "pitch": 4, "shift": 2)", {8, 3}},
        {R"("width": 6, "height": 3, "pitch": 9, "shift": 3)", {8, 3}},
        // A usable pitch stays, since the cells are laid out by it.
        {R"("width": 6, "height": 3, "pitch": 16, "shift": 4)", {16, 4}},
    };
    std::vector<std::string> files;
    for (const auto& [base, expected] : cases) {
        files.push_back("pitch" + std::to_string(files.size()) + ".dat");
        WriteFixture(WithBase(base), files.back());
    }
    ExpectSameReading(files);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cWorldMapData map;
        ASSERT_TRUE(map.Load(files[i]));
        EXPECT_EQ(map.m_nPitch, cases[i].second[0]) << i;
        EXPECT_EQ(map.m_nPitchShift, cases[i].second[1]) << i;
        // The list keeps the 24 cells stored in the file, even with pitch 16.
        EXPECT_EQ(map.m_Cells.size(), 24u);
    }
}

TEST_F(WorldMapTest, CutAndDamagedFilesReadLikeTheReference) {
    reference::WriteValues("values.json", kValues);
    // The script's output from writing the file yields the offsets that DamageCounts works from.
    const std::vector<std::size_t> offsets =
        reference::Offsets(reference::Run("world_map.py", "write values.json whole.dat"));
    const std::string whole = testfiles::Read("whole.dat");
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "count");
    files.insert(files.end(), damaged.begin(), damaged.end());
    // Some of these files may load and others not; either way both readers must agree.
    ExpectSameReading(files);
}

}  // namespace
