// The stage files of "default\lvl7\": each grid of tools/sample/stages made
// into a stage record as the editor would make it. A placed thing is a copy
// of its common-palette entry that names that entry as its template and
// inherits every group, so a change to the palette reaches every stage.
#include <algorithm>
#include <string>
#include <vector>

#include "data/project_read_context.h"
#include "data/stage/stage_data.h"
#include "platform/base/checked.h"
#include "sample/common_palette.h"
#include "sample/flows.h"
#include "sample/music.h"
#include "sample/output.h"
#include "sample/project.h"

namespace sample {

namespace {

constexpr int kBlockPixels = 32;
// The template group of a character definition that holds its flows.
constexpr int kFlowGroup = 36;

// A definition as a stage's own palette holds it: a character without its
// flows.
void StripOwn(cBlockData&) {}
void StripOwn(cItemData&) {}
void StripOwn(cCharaData& chara) { chara.m_FlowList.clear(); }

// The placed copy names its template (1 the common palette, 2 the stage's)
// and inherits every group from it. For the stage's own palette the common
// entry is copied into it on its first use.
template <class T>
bool Place(cVector<T>& placed, const cVector<T>& palette, int index, const Placement& where, const StageGrid& grid,
           cVector<T>* own) {
    if (index <= 0 || index >= static_cast<int>(palette.size())) {
        Problem("%s: %s at column %d, row %d has no palette entry", grid.source.c_str(), where.name.c_str(), where.col,
                where.row);
        return false;
    }
    T copy = VecAt(palette, index);
    std::uint8_t source = 1;
    if (own) {
        const auto same = [&](const T& entry) { return entry.m_strName == copy.m_strName; };
        auto found = std::find_if(own->begin() + 1, own->end(), same);
        if (found == own->end()) {
            StripOwn(copy);
            own->push_back(copy);
            found = own->end() - 1;
        }
        copy = *found;
        index = static_cast<int>(found - own->begin());
        source = 2;
    }
    copy.m_nCol = static_cast<std::int16_t>(where.col);
    copy.m_nRow = static_cast<std::int16_t>(where.row);
    copy.m_nTplSrc = source;
    copy.m_nTplIndex = static_cast<std::int16_t>(index);
    for (std::uint8_t& flag : copy.m_Inherit) flag = 1;
    placed.push_back(copy);
    return true;
}

// The grid reader has made sure of one hero a stage; false when a name has no
// palette entry or the tune is not in the music database.
bool MakeStage(const StageGrid& grid, cStageData& stage) {
    bool ok = true;
    stage.SetDefault();
    stage.m_strName = grid.title;
    stage.m_nMapWidth = grid.width;
    stage.m_nMapHeight = grid.height;
    stage.m_nFrameRate = 60;
    stage.m_nHitLevel = 10;
    stage.SetHitJudgeLevel(stage.m_nHitLevel);
    stage.m_bTimer = grid.timer > 0 ? 1 : 0;
    if (grid.timer > 0) stage.m_nTimerStart = grid.timer;
    // The map is the grid with a margin of 10 blocks on every side: its
    // pixels less the two margins (640) are the grid's own.
    stage.m_nBorderX = grid.width * kBlockPixels;
    stage.m_nBorderY = grid.height * kBlockPixels;
    if (!grid.bgm.empty()) {
        stage.m_nBgm = TuneNumber(grid.bgm);
        if (stage.m_nBgm == 0) {
            Problem("%s: no tune %s", grid.source.c_str(), grid.bgm.c_str());
            ok = false;
        }
        stage.m_bBgmLoop = 1;
    }
    if (!grid.backs.empty()) {
        // The farthest layer moves least.
        stage.m_Backgrounds.clear();
        double factor = 0.1;
        for (const BackLayer& layer : grid.backs) {
            cBackgroundData back;
            back.m_nFillKind = 0;
            back.m_strImage = layer.image;
            // A drifting layer's factor is its speed: the play scene takes
            // it from the layer's offset each frame, which moves the picture
            // on the screen by it.
            back.m_bAutoX = layer.driftX != 0;
            back.m_bAutoY = layer.driftY != 0;
            back.m_dFactorX = back.m_bAutoX ? layer.driftX : factor;
            back.m_dFactorY = back.m_bAutoY ? layer.driftY : factor;
            stage.m_Backgrounds.push_back(back);
            if (!back.m_bAutoX) factor += 0.2;
        }
    }

    const cVector<cBlockData> blocks = CommonBlocks();
    const cVector<cCharaData> charas = CommonCharas();
    const cVector<cItemData> items = CommonItems();
    const bool own = grid.ownPalette;
    for (const Placement& p : grid.blocks)
        ok = Place(stage.m_Blocks, blocks, PaletteBlockIndex(p.name), p, grid, own ? &stage.m_PaletteBlocks : nullptr) &&
             ok;
    // A character's held item is a placed item of its own cell that the
    // stage set-up gives to it instead of placing it: made after the others.
    std::vector<std::pair<std::size_t, Placement>> holders;
    for (const Placement& p : grid.charas) {
        ok = Place(stage.m_Charas, charas, PaletteCharaIndex(p.name), p, grid, own ? &stage.m_PaletteCharas : nullptr) &&
             ok;
        if (stage.m_Charas.empty()) continue;
        cCharaData& placed = stage.m_Charas.back();
        placed.m_nHeldItem = -1;
        if (!p.held.empty())
            holders.emplace_back(stage.m_Charas.size() - 1, Placement{CellKind::Item, p.held, p.col, p.row, {}});
        if (p.name == "hero" && !grid.welcome.empty()) {
            // This stage's hero has flows of his own: the cast's and the greeting.
            VecAt(placed.m_Inherit, kFlowGroup) = 0;
            placed.m_FlowList.push_back(StageStartFlow(grid.welcome));
        }
    }
    for (const Placement& p : grid.items)
        ok = Place(stage.m_Items, items, PaletteItemIndex(p.name), p, grid, own ? &stage.m_PaletteItems : nullptr) && ok;
    for (const auto& [chara, item] : holders) {
        if (!Place(stage.m_Items, items, PaletteItemIndex(item.name), item, grid, own ? &stage.m_PaletteItems : nullptr)) {
            ok = false;
            continue;
        }
        stage.m_Charas[chara].m_nHeldItem = static_cast<std::int32_t>(stage.m_Items.size() - 1);
    }
    return ok;
}

}  // namespace

bool WriteStageFiles(const std::vector<StageGrid>& grids) {
    // Placed copies are checked against the common palette just written.
    InstallProjectReadContext(false);
    bool ok = true;
    for (const StageGrid& grid : grids) {
        cStageData stage;
        ok = MakeStage(grid, stage) && ok;
        const std::string path = "default\\lvl7\\" + grid.file + ".lvl7_000";
        if (!MakeParentFolders(path) || !stage.Save(path)) {
            Problem("cannot write %s", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace sample
