#include "host/text/freetype_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/video/surface_probe.h"

namespace {

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The box around every pixel that is not 0; empty (left >= right) when none is.
Box InkBox(host::Surface& s) {
    Box box{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (probe::At(s, x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

std::vector<std::uint32_t> Values(host::Surface& s) {
    std::vector<std::uint32_t> values;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const std::uint32_t v = probe::At(s, x, y);
            if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
        }
    std::sort(values.begin(), values.end());
    return values;
}

class FreeType : public ::testing::Test {
protected:
    std::unique_ptr<host::TextFont> Open(const char* face, int height) { return renderer.Open({face, height, 0}); }
    host::FreeTypeRenderer renderer;
};

// A positive height is the whole cell; the fixed face's full-width
// characters are twice as wide as its ASCII ones.
TEST_F(FreeType, HeightIsTheCellAndTheFixedFaceKeepsItsPitch) {
    for (int height : {9, 15, 30}) {
        auto font = Open("ＭＳ ゴシック", height);
        const host::TextExtent wide = font->Measure("あ"), narrow = font->Measure("A");
        EXPECT_EQ(wide.height, height);
        EXPECT_GT(narrow.width, 0);
        EXPECT_EQ(wide.width, 2 * narrow.width) << height;
        EXPECT_EQ(font->Measure("あA1").width, wide.width + 2 * narrow.width);
    }
    // A negative height is the em: IPA Gothic's cell is 2203/2048 of it.
    EXPECT_EQ(Open("ＭＳ ゴシック", -14)->Measure("").height, 15);
}

TEST_F(FreeType, GlyphsLandInsideTheirCellsAsOneSolidColour) {
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE(bits);
        const std::uint32_t pixel = bits == 8 ? 241 : bits == 16 ? 0xA5F3 : 0x00C08030;
        auto font = Open("ＭＳ ゴシック", 15);
        const int wide = font->Measure("あ").width, narrow = font->Measure("A").width;
        struct Cell {
            const char* text;
            int width;
        };
        for (const Cell cell : {Cell{"あ", wide}, Cell{"A", narrow}, Cell{"漢", wide}, Cell{"g", narrow}}) {
            auto surface = host::Surface::Create(64, 48, bits);
            font->Draw(*surface, 20, 10, cell.text, pixel);
            const Box ink = InkBox(*surface);
            ASSERT_LT(ink.left, ink.right) << cell.text;
            EXPECT_GE(ink.left, 20);
            EXPECT_LE(ink.right, 20 + cell.width);
            EXPECT_GE(ink.top, 10);
            EXPECT_LE(ink.bottom, 10 + 15);
            // No grey edges: background and the one colour only.
            EXPECT_EQ(Values(*surface), (std::vector<std::uint32_t>{0, pixel}));
        }
    }
}

TEST_F(FreeType, TextIsClippedToTheSurface) {
    auto font = Open("ＭＳ ゴシック", 30);
    auto whole = host::Surface::Create(80, 40, 32);
    auto cut = host::Surface::Create(80, 40, 32);
    font->Draw(*whole, 0, 0, "あA", 0xFFFFFF);
    font->Draw(*cut, -9, -7, "あA", 0xFFFFFF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::uint32_t expected = (x + 9 < 80 && y + 7 < 40) ? probe::At(*whole, x + 9, y + 7) : 0;
            ASSERT_EQ(probe::At(*cut, x, y), expected) << x << "," << y;
        }
    // Wholly outside on every side: nothing, and nothing written out of bounds.
    for (auto [x, y] : {std::pair{-100, 0}, std::pair{200, 0}, std::pair{0, -100}, std::pair{0, 100}})
        font->Draw(*cut, x, y, "あA", 0x123456);
    EXPECT_EQ(Values(*cut), (std::vector<std::uint32_t>{0, 0xFFFFFF}));
}

// A character the code page does not map, or a lead byte without its
// trail byte, draws nothing and still takes its width.
TEST_F(FreeType, UnmappableCharactersDrawNothingButKeepTheirCell) {
    auto font = Open("ＭＳ ゴシック", 15);
    const int wide = font->Measure("あ").width, narrow = font->Measure("A").width;
    const std::string userDefined = "\xF0\x40";
    EXPECT_EQ(font->Measure(userDefined).width, wide);
    EXPECT_EQ(font->Measure("\x83").width, narrow);
    auto surface = host::Surface::Create(64, 32, 16);
    font->Draw(*surface, 0, 0, userDefined + "\x83", 0xFFFF);
    EXPECT_EQ(Values(*surface), (std::vector<std::uint32_t>{0}));
    // What follows starts after the blank cell.
    font->Draw(*surface, 0, 0, userDefined + "A", 0xFFFF);
    EXPECT_GE(InkBox(*surface).left, wide);
}

TEST_F(FreeType, AFaceNobodyHasStillDraws) {
    auto font = Open("No Such Face", 15);
    auto surface = host::Surface::Create(32, 32, 8);
    font->Draw(*surface, 0, 0, "あ", 7);
    EXPECT_LT(InkBox(*surface).left, InkBox(*surface).right);
}

TEST_F(FreeType, EachCharacterIsRasterisedOnce) {
    auto font = Open("ＭＳ Ｐゴシック", 15);
    auto surface = host::Surface::Create(128, 32, 32);
    const std::size_t before = renderer.RasterisedGlyphs();
    font->Draw(*surface, 0, 0, "あA1あ", 1);
    EXPECT_EQ(renderer.RasterisedGlyphs() - before, 3u);
    font->Draw(*surface, 0, 16, "1Aあ", 1);
    font->Measure("あA1");
    EXPECT_EQ(renderer.RasterisedGlyphs() - before, 3u);
}

}  // namespace
