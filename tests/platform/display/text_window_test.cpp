// Text windows, numbers and menus, over the recording renderer.
#include <gtest/gtest.h>

#include "platform/display/font_fixture.h"

namespace text_test {
namespace {

TEST_F(FontTest, CellBoxesAreMeasuredInCells) {
    cFont& font = g_FontTable[1];
    // Widest line 3 cells, two lines; the text starts margin in.
    font.DrawBox(g_sdBack, 100, 100, 0, 0, "AB\nあいう", 4);
    ExpectBox(100, 100, 4 + 48, 32);
    EXPECT_EQ(std::get<1>(Drawn().front()), 106);
    // Only the side given as 0 is measured.
    font.DrawBox(g_sdBack, 300, 100, 0, 50, "AB", 4);
    ExpectBox(300, 100, 36, 50);
    font.DrawBox(g_sdBack, 100, 300, 30, 20, "ABCDEFGH\nI\nJ", 4);
    ExpectBox(100, 300, 30, 20);
    // Centred in the 640 by 480 window image.
    Calls().clear();
    font.DrawTextBox(g_sdBack, kCentred, kCentred, 0, 0, "AB\nCD", 0);
    ExpectBox(320 - 16, 240 - 16, 32, 32);
    EXPECT_EQ(Drawn(), (Places{{"A", 306, 224}, {"B", 322, 224}, {"C", 306, 240}, {"D", 322, 240}}));
}

// Lines 100 and 60 wide with margin 8: 108 wide, no margin on the right, one
// line height per line; an empty line measures 20.
TEST_F(FontTest, ProportionalBoxesAreMeasuredByTheFace) {
    cFont font;
    font.Create("", 0, 15, 0, 16, 241, &g_SurfaceTable[45], 1, 240, nullptr);
    font.DrawBox(g_sdBack, 50, 60, 0, 0, "0123456789\n012345", 8);
    ExpectBox(50, 60, 108, 32);
    EXPECT_EQ(Drawn(), (Places{{"0123456789", 58, 60}, {"012345", 58, 76}}));
    font.DrawBox(g_sdBack, 300, 60, 0, 0, "0123456789\n\n012345", 0);
    ExpectBox(300, 60, 100, 16 + 20 + 16);
    EXPECT_EQ(MeasureText(font, "0123456789\n\n012345"), (FontExtent{100, 52}));
    EXPECT_EQ(MeasureText(font, ""), (FontExtent{0, 0}));
}

TEST_F(FontTest, FormattedBoxesHaveNoMargin) {
    g_FontTable[1].DrawBoxF(g_sdBack, 10, 10, 0, 0, "%s%d%%", "あ", 42);
    ExpectBox(10, 10, 4 * 16, 16);
    EXPECT_EQ(Drawn(), (Places{{"あ", 10, 10}, {"4", 28, 10}, {"2", 44, 10}, {"%", 60, 10}}));
}

TEST_F(FontTest, WindowsCentreInTheWindowImage) {
    g_FontTable[0].DrawWindow(g_sdBack, kCentred, 30, 200, 100);
    ExpectBox(220, 30, 200, 100);
    g_FontTable[0].DrawWindow(g_sdBack, 5, kCentred, 20, 100);
    ExpectBox(5, 190, 20, 100);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(FontTest, FrameRectsDrawOnlyTheirEdges) {
    FxFrameRect(g_sdBack, 10, 20, 30, 40, 3, 240);
    const std::uint32_t frame = DDColorIndexToPixel(240);
    EXPECT_EQ(At(10, 20), frame);
    EXPECT_EQ(At(39, 59), frame);
    EXPECT_EQ(At(12, 40), frame);
    EXPECT_EQ(At(37, 40), frame);
    EXPECT_EQ(At(13, 23), 0u);
    EXPECT_EQ(At(36, 56), 0u);
    EXPECT_EQ(At(40, 60), 0u);
}

// Digit d of the strip is a cell of pixel value d + 1.
TEST_F(FontTest, NumbersAreShiftedIntoTheirField) {
    SurfaceData strip = display_test::Entry(80, 8);
    for (int d = 0; d < 10; ++d)
        for (int x = 0; x < 8; ++x) display_test::Put(strip, 8 * d + x, 0, static_cast<std::uint32_t>(d + 1));
    struct Case {
        std::int32_t value, field, centre;
        const char* digits;
        int x;
    };
    const Case cases[] = {
        {42, 5, 0, "42", 24},
        {42, 5, 1, "42", 12},
        {42, 4, 1, "42", 8},
        {0, 1, 0, "0", 0},
        {0, 3, 0, "0", 16},
        {-7, 2, 0, "0", 8},           // below zero shows 0
        {123456, 3, 0, "123456", 0},  // a narrow field moves nothing
        {2147483647, 10, 0, "2147483647", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DDClear(g_sdBack, 0);
        EXPECT_EQ(DDDrawNumber(g_sdBack, 0, 4, 8, 1, strip, 0, 0, DDBLTFAST_WAIT, c.value, c.field, c.centre), DD_OK);
        std::string drawn;
        for (int x = 0; x < 120; ++x) {
            const std::uint32_t v = At(x, 4);
            if (x < c.x) {
                ASSERT_EQ(v, 0u) << x;
            } else if (v != 0 && (x - c.x) % 8 == 0) {
                drawn += static_cast<char>('0' + v - 1);
            }
        }
        EXPECT_EQ(drawn, c.digits);
        EXPECT_EQ(At(c.x + 8 * static_cast<int>(drawn.size()), 4), 0u);
    }
}

TEST_F(FontTest, MenusCentreAndDrawTheirTexts) {
    cVector<std::string> texts(12);
    texts[9] = "Ａ%d";
    texts[10] = "はじめからやる";
    texts[11] = "つづき";
    EXPECT_EQ(GetMenuX(texts, 320, 10, 2, 1), 320 - (7 + 1) * 8);
    EXPECT_EQ(GetMenuX(texts, 304, 10, 2, 0), 304 - 7 * 8);

    DrawMenu(texts, g_sdBack, 64, 100, 10, 2, 1);
    ExpectBox(64, 100, (7 + 1) * 16, 2 * 16);
    const Places places = Drawn();
    ASSERT_EQ(places.size(), 2u + 7 + 3);
    EXPECT_EQ(places[0], (Place{" ", 66, 100}));  // the cursor's cell
    EXPECT_EQ(places[1], (Place{"は", 80, 100}));
    EXPECT_EQ(places[8], (Place{" ", 66, 116}));

    // Texts are drawn as they stand, a per-cent sign included.
    Calls().clear();
    DrawMenu(texts, g_sdBack, 300, 300, 9, 1, 0);
    ExpectBox(300, 300, 3 * 16, 16);
    EXPECT_EQ(Drawn(), (Places{{"Ａ", 300, 300}, {"%", 318, 300}, {"d", 334, 300}}));

    // No texts, nothing drawn.
    Calls().clear();
    DDClear(g_sdBack, 0);
    DrawMenu(texts, g_sdBack, 0, 0, 10, 0, 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(At(0, 0), 0u);
}

}  // namespace
}  // namespace text_test
