/*
 * Keeps the stage's blocks as one flat vector of cells and answers the solidity probes made
 * against them. Reset sizes the grid and PlaceBlocks then fills it, in that order, because a
 * placement is dropped when the current bounds do not contain it. Lookups and placements both turn
 * a cell into an index through IndexOf, which holds the bounds test. Cells only point at their
 * definitions, so those must stay in place for as long as the map refers to them.
 */
#include "play/block_map.h"

#include <new>

#include "app/app_globals.h"
#include "data/stage/stage_data.h"
#include "play/play_scene.h"
#include "platform/base/log.h"

const cBlockData& cBlockInstance::EmptyBlock() {
    static const cBlockData empty = [] {
        cBlockData block;
        block.m_nImage = 0;
        block.m_nSolid = 0;
        return block;
    }();
    return empty;
}

std::uint8_t cBlockInstance::IsSolidFor(std::int32_t layer) {
    const cBlockData& def = *m_pDef;
    // The scene is read only for a block with conditions, so a plain block can be probed while no
    // scene exists.
    if (!def.m_CondList.empty() && !g_pPlayScene.load(std::memory_order_relaxed)->CheckBlockConditions(*this))
        return 0;
    if (static_cast<std::int8_t>(def.m_nPassLayer) == layer) return 0;
    return def.m_nSolid > 2 ? 1 : def.m_nSolid;
}

bool cBlockMap::Reset(std::int32_t columns, std::int32_t rows, std::int32_t shift) {
    Clear();
    if (columns < 0 || rows < 0 || shift < 0 || shift > 30) return false;
    if (columns == 0 || rows == 0) return true;
    // Rows lie 1 << shift cells apart whatever the column count: 20 rows with shift 5 take 640
    // cells. The shift must give at least columns cells per row, or neighbouring rows would share
    // cells.
    const std::uint64_t cells = static_cast<std::uint64_t>(rows) << shift;
    if (cells * sizeof(cBlockInstance) > kMaxBlockMapBytes) return false;
    try {
        m_Cells.assign(static_cast<std::size_t>(cells), cBlockInstance());
    } catch (const std::bad_alloc&) {
        m_Cells.clear();
        return false;
    }
    // Set only once the cells exist; until then the zeros from Clear make Contains refuse every
    // cell.
    m_nColumns = columns;
    m_nRows = rows;
    m_nShift = shift;
    return true;
}

void cBlockMap::Clear() {
    m_Cells.clear();
    m_Cells.shrink_to_fit();
    m_nColumns = m_nRows = m_nShift = 0;
    m_bOutsideLogged = false;
}

std::int64_t cBlockMap::IndexOf(std::int32_t column, std::int32_t row) const {
    if (!Contains(column, row)) return -1;
    return column + (static_cast<std::int64_t>(row) << m_nShift);
}

cBlockInstance& cBlockMap::At(std::int32_t column, std::int32_t row) {
    const std::int64_t index = IndexOf(column, row);
    if (index >= 0) [[likely]]
        return m_Cells[static_cast<std::size_t>(index)];
    if (!m_bOutsideLogged) {
        m_bOutsideLogged = true;
        Log("Block map: cell (%d, %d) lies outside the %d x %d cells of the map; it is read as empty", column, row,
            m_nColumns, m_nRows);
    }
    // Whatever a caller did to the last outside cell, it is empty again.
    m_Outside = cBlockInstance();
    // All outside lookups share this one cell, so a reference to it holds its content only until
    // the next such lookup.
    return m_Outside;
}

void cBlockMap::PlaceBlocks(const cStageData& stage, std::int32_t margin) {
    bool logged = false;
    for (const cBlockData& block : stage.m_Blocks) {
        const std::int32_t column = block.m_nCol + margin, row = block.m_nRow + margin;
        const std::int64_t index = IndexOf(column, row);
        if (index < 0) {
            if (!logged) Log("Stage: a block placed at (%d, %d) lies outside the map; it is dropped", block.m_nCol,
                             block.m_nRow);
            logged = true;
            continue;
        }
        m_Cells[static_cast<std::size_t>(index)] = cBlockInstance(block, 0);
    }
}
