// The live block map: one lookup by cell, the empty block outside the grid,
// and a block's solidity for an object's layer.
#include <gtest/gtest.h>

#include "data/stage/stage_data.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(BlockMap, OutsideTheGridIsTheEmptyBlockLoggedOnce) {
    StageLayout layout;
    layout.grid = {"H..", "...", "###"};
    PlayFixture fixture(layout);
    // 23 x 23 cells in rows of 32: column 23 to 31 is padding, 32 another row's.
    EXPECT_EQ(g_BlockMap.m_nColumns, 23);
    // Rows are padded from 23 to 32 cells, a power of two, so a shift finds the row: cell (10, 12)
    // sits at 10 + 12 × 32 = 394.
    EXPECT_EQ(g_BlockMap.m_Cells.size(), 23u * 32u);
    EXPECT_NE(g_BlockMap.At(10, 12).Def().m_nImage, 0);
    EXPECT_EQ(g_BlockMap.IndexOf(10, 12), 10 + (12 << 5));
    // Checking the index alone would not be enough here: (32, 11) gives 384, which is also the
    // slot of (0, 12), and (23, 12) gives 407, a padding slot. Column and row must each be tested
    // against 0 to 22.
    for (const auto& [column, row] : {std::pair{-1, 12}, {23, 12}, {32, 11}, {10, -1}, {10, 23}, {INT32_MIN, 0}}) {
        cBlockInstance& cell = g_BlockMap.At(column, row);
        EXPECT_TRUE(cell.IsEmpty()) << column << ", " << row;
        EXPECT_EQ(cell.IsSolidFor(0), 0);
    }
    EXPECT_EQ(Count(testfiles::Read("Report_Game.txt"), "is read as empty"), 1u) << "one line a stage";
    // The next stage logs again.
    g_BlockMap.Reset(23, 23, 5);
    EXPECT_TRUE(g_BlockMap.At(10, 12).IsEmpty());
    g_BlockMap.At(-1, 0);
    EXPECT_EQ(Count(testfiles::Read("Report_Game.txt"), "is read as empty"), 2u);
}

TEST(BlockMap, SolidityForALayer) {
    PlayFixture fixture;
    cBlockData block;
    block.m_nImage = 3;
    // Solidity 1 and 2 come back unchanged, 7 and 200 count as 1, and a layer equal to the pass
    // layer gives 0. In the last case layer -1 matches 255, which is -1 in eight bits.
    const struct {
        std::uint8_t solid, passLayer;
        std::int32_t layer;
        std::uint8_t result;
    } cases[] = {{1, 255, 0, 1}, {2, 255, 3, 2}, {0, 255, 0, 0}, {1, 3, 3, 0}, {1, 3, 2, 1}, {7, 255, 0, 1},
                 {200, 255, 0, 1}, {1, 255, -1, 0}};
    for (const auto& c : cases) {
        block.m_nSolid = c.solid;
        block.m_nPassLayer = c.passLayer;
        cBlockInstance cell(block, 0);
        EXPECT_EQ(cell.IsSolidFor(c.layer), c.result) << int(c.solid) << " pass " << int(c.passLayer);
    }
}

TEST(BlockMap, SolidCornersOfAnObject) {
    StageLayout layout;
    layout.grid = {"H.", ".#"};
    PlayFixture fixture(layout);
    cGameObject& hero = fixture.Hero();
    hero.m_nTileL = 10;
    hero.m_nTileT = 10;
    hero.m_nTileR = 10;
    hero.m_nTileB = 10;
    EXPECT_FALSE(hero.IsInSolidBlock());
    // The tile bounds now span (10, 10) to (11, 11), so the lower right corner reaches the '#'
    // cell.
    hero.m_nTileR = 11;
    hero.m_nTileB = 11;
    EXPECT_TRUE(hero.IsInSolidBlock());
    hero.m_nLayer = 5;
    // Set after the map was built, so the cell has to read the block's current definition.
    g_StageData.m_Blocks[0].m_nPassLayer = 5;
    EXPECT_FALSE(hero.IsInSolidBlock()) << "its layer passes";
}

TEST(BlockMap, AVectorTooLargeIsRefused) {
    cBlockMap map;
    // 2^20 rows of 2^21 cells would need 2^41 entries. A refused map holds no cells, and its
    // lookups must still return the empty block.
    EXPECT_FALSE(map.Reset(1 << 20, 1 << 20, 21));
    EXPECT_TRUE(map.m_Cells.empty());
    EXPECT_TRUE(map.At(0, 0).IsEmpty());
    EXPECT_FALSE(map.Reset(-1, 5, 3));
    EXPECT_TRUE(map.Reset(3, 3, 2));
    EXPECT_EQ(map.m_Cells.size(), 12u);
}

}  // namespace
