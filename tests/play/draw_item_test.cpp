// Items in the frame drawing: the cell of their picture, the stretch to
// their size, their mark, and what is never drawn.
#include "draw_fixture.h"

#include <algorithm>
#include <vector>

#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "platform/display/surface_table.h"
#include "play/item.h"

namespace {

using drawtest::DrawTest;
using drawtest::Fill;
using drawtest::PlayFixture;

using ItemDrawing = DrawTest;

// The item sheet's colour of item n, picture p.
int ItemColour(int n, int p) { return 190 + 2 * n + p; }
// The mark sheet's colour of mark m (its top-left quarter).
int MarkColour(int m) { return 140 + m % 100; }

struct ItemLook {
    std::int16_t image = 0;
    std::int8_t size = 1;
    std::uint8_t markOn = 0;
    std::int16_t mark = 0;
    std::uint8_t hidden = 0;
};

// An item of the item sheet placed on a cell of the screen, existing.
cItem& PlaceItem(const ItemLook& look, std::int32_t column, std::int32_t row) {
    cItemData def;
    def.m_nImageSrc = 2;
    def.m_nImage = look.image;
    def.m_nSize = look.size;
    def.m_nMarkOn = look.markOn;
    def.m_nMark = look.mark;
    def.m_bHidden = look.hidden;
    cItem& item = g_ItemList.emplace_back();
    item.Init(static_cast<std::int32_t>(g_ItemList.size()), def, 0);
    item.PlaceAtCell(column, row);
    item.m_bExists = item.m_bOnScreen = 1;
    return item;
}

class ItemDrawingAt : public ItemDrawing {
protected:
    void SetUp() override {
        ItemDrawing::SetUp();
        Stage({{"H.........", "..........", "..........", ".........."}});
        g_StageData.m_Backgrounds = {Fill(33)};
        g_StageData.m_bLayered = 0;
    }
    void Draw() { Scene().DrawFrame(1, 0, 1, 1); }
    // The colour index at (dx, dy) from the item's sprite's top-left.
    int Seen(const cItem& item, int dx, int dy) { return IndexAt(item.m_rcScreen.left + dx, item.m_rcScreen.top + dy); }
};

// Image 3 draws its first picture 1:1, keyed; at size 2 the cell is
// stretched over 64 x 64 (the second picture beside it never shows).
TEST_P(ItemDrawingAt, TheCellOneToOneAndStretched) {
    const cItem& plain = PlaceItem({.image = 3}, 2, 1);
    const cItem& big = PlaceItem({.image = 17, .size = 2}, 5, 2);
    const cItem& none = PlaceItem({.image = 0}, 8, 1);
    Draw();
    EXPECT_EQ(Seen(plain, 2, 2), ItemColour(3, 0));
    EXPECT_EQ(Seen(plain, 31, 31), ItemColour(3, 0));
    EXPECT_EQ(Seen(plain, 0, 0), 33) << "the cell's transparent pixel";
    EXPECT_EQ(Seen(plain, 32, 2), 33) << "32 wide";
    EXPECT_EQ(big.m_nDrawW, 64);
    EXPECT_EQ(Seen(big, 2, 2), ItemColour(17, 0));
    EXPECT_EQ(Seen(big, 40, 40), ItemColour(17, 0)) << "stretched, not the neighbouring cell";
    EXPECT_EQ(Seen(big, 63, 63), ItemColour(17, 0));
    EXPECT_EQ(Seen(big, 1, 1), 33) << "the transparent pixel doubled";
    EXPECT_EQ(Seen(none, 2, 2), ItemColour(0, 0)) << "an item without a picture number is drawn";
}

// A picture of the own bitmaps with cells of 64 pixels (scale 2 of its own)
// draws 1:1 at size 2 and is stretched at size 3; a picture number beyond
// its sheet, or below 0, draws nothing.
TEST_P(ItemDrawingAt, APicturesOwnScaleAndNumbersOutsideTheSheet) {
    g_SpecialSurfaces.resize(4);
    ASSERT_EQ(DDLoadBitmap(g_SpecialSurfaces[0], drawtest::Bitmap("Item"), 1, g_nBitCount, DD_MEMORY_DRIVER, false, 0, 0),
              0);
    g_Database.m_BmpCharaExcs.resize(2);
    g_Database.m_BmpCharaExcs[1].m_bCustomCell = 1;
    g_Database.m_BmpCharaExcs[1].m_nCellBlocks = 2;
    cItem& same = PlaceItem({.image = 1, .size = 2}, 1, 2);
    cItem& larger = PlaceItem({.image = 1, .size = 3}, 5, 3);
    same.m_Def.m_nImageSrc = larger.m_Def.m_nImageSrc = 4;
    const cItem& beyond = PlaceItem({.image = 500}, 9, 2);
    const cItem& below = PlaceItem({.image = -4}, 9, 1);
    Draw();
    // The 64-pixel cell 0 holds item 0's two pictures over item 1's first.
    EXPECT_EQ(Seen(same, 40, 2), ItemColour(0, 1));
    EXPECT_EQ(Seen(same, 2, 40), ItemColour(1, 0));
    EXPECT_EQ(larger.m_nDrawW, 96);
    EXPECT_EQ(Seen(larger, 40, 2), ItemColour(0, 0)) << "source column 40 * 64 / 96 = 26";
    EXPECT_EQ(Seen(larger, 60, 2), ItemColour(0, 1));
    EXPECT_EQ(Seen(larger, 2, 60), ItemColour(1, 0));
    EXPECT_EQ(Seen(beyond, 2, 2), 33);
    EXPECT_EQ(Seen(below, 2, 2), 33);
}

// The mark over the item: from surface 43 at size 1, from 44 stretched at
// size 2; a number outside the sheet draws no mark; a hidden item draws
// neither picture nor mark.
TEST_P(ItemDrawingAt, MarksAndHiddenItems) {
    const cItem& marked = PlaceItem({.image = 1, .markOn = 1, .mark = 17}, 1, 1);
    const cItem& bigMark = PlaceItem({.image = 1, .size = 2, .markOn = 1, .mark = 2}, 3, 1);
    const cItem& below = PlaceItem({.image = 2, .markOn = 1, .mark = -1}, 6, 1);
    const cItem& beyond = PlaceItem({.image = 2, .markOn = 1, .mark = 500}, 7, 1);
    const cItem& off = PlaceItem({.image = 2, .markOn = 0, .mark = 5}, 8, 1);
    const cItem& hidden = PlaceItem({.image = 4, .markOn = 1, .mark = 3, .hidden = 1}, 9, 1);
    Draw();
    EXPECT_EQ(Seen(marked, 2, 2), MarkColour(17));
    EXPECT_EQ(Seen(marked, 20, 20), ItemColour(1, 0)) << "the mark's transparent part";
    EXPECT_EQ(Seen(bigMark, 30, 30), MarkColour(2)) << "the quarter stretched to 32 x 32";
    EXPECT_EQ(Seen(bigMark, 40, 40), ItemColour(1, 0));
    for (const cItem* item : {&below, &beyond, &off}) EXPECT_EQ(Seen(*item, 2, 2), ItemColour(2, 0));
    EXPECT_EQ(Seen(hidden, 2, 2), 33);
    EXPECT_EQ(Seen(hidden, 20, 20), 33);
}

// The item's two pictures take turns, 15 frames each; a drawing that holds
// animations keeps the picture.
TEST_P(ItemDrawingAt, TheTwoPicturesTakeTurns) {
    const cItem& item = PlaceItem({.image = 5}, 2, 1);
    std::vector<int> seen;
    for (int frame = 0; frame < 60; ++frame) {
        Draw();
        seen.push_back(Seen(item, 2, 2));
    }
    const auto flip = std::find(seen.begin(), seen.end(), ItemColour(5, 1)) - seen.begin();
    ASSERT_LE(flip, 15);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(flip + i)], ItemColour(5, i < 15 ? 1 : 0)) << i;
    const int shown = Seen(item, 2, 2);
    for (int frame = 0; frame < 20; ++frame) Scene().DrawFrame(1, 1, 1, 1);
    EXPECT_EQ(Seen(item, 2, 2), shown);
}

// Neither a held item in the list nor one taken out of play is drawn.
TEST_P(ItemDrawingAt, HeldAndRemovedItemsAreNotDrawn) {
    cItem& held = PlaceItem({.image = 3}, 2, 1);
    held.m_bHeld = 1;
    cItem& removed = PlaceItem({.image = 3}, 4, 1);
    removed.m_bRemoved = 1;
    Draw();
    held.UpdateDrawRect();
    removed.UpdateDrawRect();
    EXPECT_EQ(Seen(held, 2, 2), 33);
    EXPECT_EQ(Seen(removed, 2, 2), 33);
}

// Without layers a character covers an item on its cell; with layers an
// item of a higher priority covers the character.
TEST_P(ItemDrawingAt, CharactersCoverItemsWithoutLayers) {
    for (const std::uint8_t layered : {0, 1}) {
        SCOPED_TRACE(int(layered));
        g_ItemList.clear();
        g_StageData.m_bLayered = layered;
        cCharaData def = testplay::CharaDef();
        def.m_nImage = 1;  // row 1 of the character sheet
        def.m_nZ = 0;
        cChara& chara = m_pStage->AddChara(def, 3, 2);
        chara.m_bFaceRight = 0;
        chara.m_bOnScreen = 1;
        chara.UpdateDrawRect();
        cItem& item = PlaceItem({.image = 6}, 3, 2);
        item.m_Def.m_nLayer = 7;
        item.m_dX = chara.m_dX - chara.m_nDrawOffX + item.m_nDrawOffX;
        item.m_dY = chara.m_dY - chara.m_nDrawOffY + item.m_nDrawOffY;
        Draw();
        const int x = chara.m_rcScreen.left + 4, y = chara.m_rcScreen.top + 4;
        EXPECT_EQ(IndexAt(x, y), layered ? ItemColour(6, 0) : 168);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ItemDrawingAt, ::testing::Values(8, 32));

}  // namespace
