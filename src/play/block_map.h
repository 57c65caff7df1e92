// The running stage's blocks: one block instance per map cell.
//
// An instance is its block definition and the latch of the definition's
// conditions. The definitions are those of the stage (its placed blocks and
// its palette) and of the common palette, which stay in place while a stage
// is played, so a cell names its definition instead of copying it; a cell
// changed in play (a block summon) names another definition. g_StageData
// itself is never changed.
#pragma once

#include <cstdint>

#include "data/definitions/block_item_data.h"
#include "platform/base/checked.h"

class cStageData;

class cBlockInstance {
public:
    cBlockInstance() : m_pDef(&EmptyBlock()) {}
    cBlockInstance(const cBlockData& def, std::uint8_t latch) : m_pDef(&def), m_bLatch(latch) {}

    const cBlockData& Def() const { return *m_pDef; }
    // No block: an empty cell.
    bool IsEmpty() const { return m_pDef->m_nImage == 0; }

    // 0 when the block has conditions and they fail, or when its pass-through
    // layer (a signed byte, so the default 255 matches no object) is the
    // object's; else its solidity: 0 passable, 1 solid, 2 kills the hero. A
    // stored solidity above 2 reads as 1.
    std::uint8_t IsSolidFor(std::int32_t layer);

    // The passable block of an empty cell: no image, solidity 0.
    static const cBlockData& EmptyBlock();

    const cBlockData* m_pDef;
    std::uint8_t m_bLatch = 0;
};

class cBlockMap {
public:
    // Every cell empty, for a grid of columns x rows whose rows lie 1 << shift
    // cells apart. False, with the map left empty, when the vector cannot be
    // had (more than 1 GiB of cells, or the allocation fails).
    bool Reset(std::int32_t columns, std::int32_t rows, std::int32_t shift);
    // Empties the map: every lookup gives the empty block.
    void Clear();

    // The one lookup by cell. A cell outside the grid is the empty passable
    // block, never another row's cell or a failed access; the first such
    // lookup of a stage is logged.
    cBlockInstance& At(std::int32_t column, std::int32_t row);
    // The cell a map pixel lies in.
    cBlockInstance& AtPixel(std::int32_t x, std::int32_t y) { return At(x >> 5, y >> 5); }
    bool Contains(std::int32_t column, std::int32_t row) const {
        return column >= 0 && column < m_nColumns && row >= 0 && row < m_nRows;
    }
    // Entry column + (row << shift) of the vector; -1 outside the grid.
    std::int64_t IndexOf(std::int32_t column, std::int32_t row) const;

    // Each placed block of the stage at its cell (its column and row plus the
    // margins), later ones over earlier ones; a placement outside the grid
    // is dropped with one log line.
    void PlaceBlocks(const cStageData& stage, std::int32_t margin);

    cVector<cBlockInstance> m_Cells;
    std::int32_t m_nColumns = 0, m_nRows = 0, m_nShift = 0;

private:
    cBlockInstance m_Outside;
    bool m_bOutsideLogged = false;
};

// The largest block vector a stage may ask for.
inline constexpr std::uint64_t kMaxBlockMapBytes = 1ull << 30;
