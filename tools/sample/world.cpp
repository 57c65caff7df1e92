// The world map "default\WorldMap.dat": Star Island, 20 x 15 cells, one
// screen. The hero walks the paths from the beach past the meadow (stage 1)
// and the valley (stage 2) over the bridge to the castle (stage 3). Only
// paths, the bridge and the castle yard can be walked, and a stage that is
// not cleared cannot be passed, so the stages come in their order; a gate
// behind the meadow stays shut until the meadow's stage is cleared.
#include <string>

#include "data/data_path.h"
#include "data/world_map/world_map_data.h"
#include "sample/output.h"
#include "sample/palette.h"
#include "sample/project.h"

namespace sample {

namespace {

// One character a cell: the chip kind.
constexpr const char* kMapRows[15] = {
    "~~~~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~r~~~~~~",
    "~~~~~~~~~~~~,MM##~~~",
    "~~~~~~~~~~~,TM,##r~~",
    "~~~~~~~~~~,TT...#~~~",
    "~~~~~~~~~~~~T.T~~~~~",
    "~~~~~~~~~~~~~=~~~~~~",
    "~~~~~~~,TT,...,M~~~~",
    "~~~~~,TT....,MM~~~~~",
    "~~~~,,TT.,,MMR~~~~~~",
    "~~~,,,...,,,TT~~~~~~",
    "~~~....,,T,,,~~~~~~~",
    "~~~::::,,,TT~~~~~~~~",
    "~~~~~~::::~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~~~~",
};

struct ChipKind {
    char c;
    bool blocked;
    const char* name;
};
// In chip order: the pictures of WorldMapChip.bmp.
constexpr ChipKind kChips[10] = {
    {'~', true, "海"},     {'M', true, "山"},  {'T', true, "森"},  {'R', true, "岩"},   {'r', true, "岩礁"},
    {'.', false, "道"},    {':', true, "砂浜"}, {'=', false, "橋"}, {',', true, "草原"}, {'#', false, "城"},
};

struct Point {
    int x, y;
    const char* name;
    const char* title;
    int icon;
    int stageNo;
    const char* file;
    int clearAction;
};
constexpr Point kPoints[] = {
    {6, 10, "草原", "はじまりの草原", 0, 1, "data\\lvl7\\Stage01-1.lvl7", 0},
    {11, 7, "谷", "バネの谷", 1, 2, "data\\lvl7\\Stage02-1.lvl7", 0},
    // Clearing the castle ends the story: back to the title.
    {15, 3, "城", "星の城", 2, 3, "data\\lvl7\\Stage03-1.lvl7", 2},
};
constexpr int kStartX = 3, kStartY = 11;

// The gate on the path behind the meadow: a wall until the meadow's stage is
// cleared, then an open road. The first entry that holds is the point's, so
// the road, which needs the meadow's switch, comes before the wall.
constexpr int kGateX = 8, kGateY = 9;
constexpr int kGateClosedIcon = 3, kGateOpenIcon = 4;
constexpr int kMeadowStage = 1;

int ChipOf(char c) {
    for (int i = 0; i < 10; ++i)
        if (kChips[i].c == c) return i;
    return -1;
}

cWorldPointData Gate() {
    cWorldPointData point;
    point.SetDefault();
    point.m_nX = kGateX;
    point.m_nY = kGateY;
    point.m_strName = "門";
    cWorldStageData road;
    road.m_nKind = 1;
    road.m_nIcon = kGateOpenIcon;
    road.m_nNeedSwitch = kMeadowStage;
    cWorldStageData wall;
    wall.m_nKind = 2;
    wall.m_nIcon = kGateClosedIcon;
    point.m_Stages = {road, wall};
    return point;
}

}  // namespace

bool WriteWorldMap() {
    cWorldMapData& map = g_WorldMapData;
    map.SetDefault();
    map.SetSize(20, 15);
    map.m_strName = "スターアイランド";
    map.m_nStartX = kStartX;
    map.m_nStartY = kStartY;
    map.m_nBackColor = Shade(Ramp::Sky, 5);
    map.m_bBackPicture = 1;
    map.m_strBackPicture = "bmp\\WorldBack.bmp";
    for (int i = 0; i < 10; ++i) {
        cWorldChipData& chip = VecAt(map.m_Chips, i);
        chip.m_bBlocked = kChips[i].blocked ? 1 : 0;
        chip.m_nImage = i;
        chip.m_strChipText = kChips[i].name;
        chip.m_strLabel = kChips[i].blocked ? "通行不可" : "通行可";
    }
    bool ok = true;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            const int chip = ChipOf(kMapRows[y][x]);
            if (chip < 0) {
                Problem("world map cell (%d, %d) is no chip kind", x, y);
                ok = false;
                continue;
            }
            VecAt(map.m_Cells, (y << map.m_nPitchShift) + x) = chip;
        }
    map.m_Points.clear();
    for (const Point& p : kPoints) {
        cWorldPointData point;
        point.SetDefault();
        point.m_nX = p.x;
        point.m_nY = p.y;
        point.m_strName = p.name;
        cWorldStageData& entry = VecAt(point.m_Stages, 0);
        entry.m_nKind = 0;
        entry.m_nIcon = p.icon;
        entry.m_nStageNo = p.stageNo;
        entry.m_bReplayable = 1;
        entry.m_nClearAction = p.clearAction;
        entry.m_strTitle = p.title;
        entry.m_strStageFile = p.file;
        map.m_Points.push_back(point);
        if (kChips[ChipOf(kMapRows[p.y][p.x])].blocked) {
            Problem("world map point %s lies on a cell that cannot be walked", p.title);
            ok = false;
        }
    }
    map.m_Points.push_back(Gate());
    if (kChips[ChipOf(kMapRows[kGateY][kGateX])].blocked) {
        Problem("the world map's gate lies on a cell that cannot be walked");
        ok = false;
    }
    const std::string& path = VecAt(g_DataPath, 14);
    if (!MakeParentFolders(path) || !map.Save(path)) {
        Problem("cannot write %s", path.c_str());
        return false;
    }
    return ok;
}

}  // namespace sample
