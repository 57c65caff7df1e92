// Items set up from a definition and placed on a cell.
#include <gtest/gtest.h>

#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;
using testplay::StageLayout;

TEST(Item, SetUpAndPlacedOnACell) {
    StageLayout layout;
    layout.grid.assign(10, std::string(10, '.'));
    layout.grid[0][0] = 'H';
    PlayFixture fixture(layout);
    struct Case {
        std::int8_t size;
        std::int32_t held, scale;
    } cases[] = {{1, 0, 1}, {2, 0, 2}, {0, 0, 1}, {-3, 0, 1}, {3, 1, 1}};
    // Sizes below 1 count as 1, and a held item keeps scale 1 whatever its size, as the 3 shows.
    for (const Case& c : cases) {
        cItemData def;
        def.m_nSize = c.size;
        def.m_nImage = 4;
        cItem item;
        item.Init(9, def, c.held);
        EXPECT_EQ(item.m_nWidth, 28 * c.scale) << "size " << int(c.size);
        EXPECT_EQ(item.m_nDrawOffX, 2 * c.scale) << "the 28-pixel body centred in its cell";
        EXPECT_EQ(item.m_bExists, c.held);
        EXPECT_EQ(item.m_bFlying, 1);
        if (c.held) continue;
        item.PlaceAtCell(4, 5);
        // The sprite's bottom lies on the cell's bottom line.
        EXPECT_DOUBLE_EQ(item.m_dY - item.m_nDrawOffY + item.m_nDrawH, PlayFixture::CellY(5) + 32) << int(c.size);
        EXPECT_DOUBLE_EQ(item.m_dX - item.m_nDrawOffX + item.m_nDrawW / 2.0, PlayFixture::CellX(4) + 16.5)
            << "centred on the cell, plus one half on X";
    }
    cItemData def;
    def.m_nSize = 2;
    cItem item;
    item.Init(0, def, 0);
    item.PlaceAtCell(4, 5);
    // At size 1 the body's top is the cell's plus 2. At size 2 the sprite is 32 taller and its
    // margin 2 larger, so with the bottom line kept the body moves up by 32 - 2 = 30.
    EXPECT_DOUBLE_EQ(item.m_dY, PlayFixture::CellY(5) + 2 - 30) << "m_dY less 30 for a 28-pixel body";
    // Next to the map's edge it is clamped.
    item.PlaceAtCell(19, 5);
    // The map is 10 + 10 + 10 = 30 blocks wide, and column 19 of the stage is its last. Unclamped,
    // the 56-pixel body would start at 916.5 and end at 971.5, past 959.
    EXPECT_DOUBLE_EQ(item.m_dRight, 30 * 32 - 1.0);
}

TEST(Item, DefinitionsByReference) {
    PlayFixture fixture;
    // The lists differ in length, so index 2 tells them apart: valid in the common palette, one
    // past the end in the stage's.
    g_CommonPalette.m_Items.resize(3);
    g_StageData.m_PaletteItems.resize(2);
    EXPECT_EQ(GetItemDefByRef(1, 2), &g_CommonPalette.m_Items[2]);
    EXPECT_EQ(GetItemDefByRef(2, 1), &g_StageData.m_PaletteItems[1]);
    EXPECT_EQ(GetItemDefByRef(2, 2), nullptr);
    EXPECT_EQ(GetItemDefByRef(1, -1), nullptr);
    EXPECT_EQ(GetItemDefByRef(0, 0), nullptr);
    EXPECT_EQ(GetItemDefByRef(3, 0), nullptr);
}

}  // namespace
