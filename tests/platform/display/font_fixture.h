// The display at 32 bits with the four fonts made from their definitions
// over the recording renderer: the window image (entry 45) holds a pattern,
// the glyph image (entry 50) is not loaded, the text colours are set.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "host/video/surface_probe.h"
#include "platform/display/color_table.h"
#include "platform/display/display_fixture.h"
#include "platform/display/font.h"
#include "platform/display/recording_text.h"
#include "platform/display/surface_table.h"

namespace text_test {

using Place = std::tuple<std::string, int, int>;
using Places = std::vector<Place>;

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_test::SetUpDisplay(32);
        for (cFont& font : g_FontTable) font = cFont{};
        g_ColorTable[240] = {0x11, 0x22, 0x33, 0};
        g_ColorTable[241] = {0x30, 0x80, 0xC0, 0};
        g_ColorTable[242] = {0x01, 0x02, 0x03, 0};
        g_SurfaceTable[45] = display_test::Entry(640, 480);
        probe::Pattern(*g_SurfaceTable[45].lpSurface);
        ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
        Calls().clear();
    }
    void TearDown() override {
        for (cFont& font : g_FontTable) font = cFont{};
        for (SurfaceData& strip : g_DigitSurfaces) strip = SurfaceData{};
        display_test::TearDownDisplay();
    }

    std::vector<DrawCall>& Calls() { return text.renderer.calls; }
    // Where each character went, without the colour and surface.
    Places Drawn() const {
        Places places;
        for (const DrawCall& call : text.renderer.calls) places.emplace_back(call.text, call.x, call.y);
        return places;
    }
    static std::uint32_t At(int x, int y) { return display_test::At(g_sdBack, x, y); }

    // A window box of exactly w by h at (x, y): the window image's top-left
    // inside, a frame of one pixel in colour 240 around it, nothing beyond.
    void ExpectBox(int x, int y, int w, int h) {
        SurfaceData& window = g_SurfaceTable[45];
        const std::uint32_t frame = DDColorIndexToPixel(240);
        EXPECT_EQ(At(x, y), display_test::At(window, 0, 0));
        EXPECT_EQ(At(x + w - 1, y + h - 1), display_test::At(window, w - 1, h - 1));
        EXPECT_EQ(At(x - 1, y - 1), frame);
        EXPECT_EQ(At(x + w, y + h), frame);
        EXPECT_EQ(At(x + w, y - 1), frame);
        EXPECT_EQ(At(x - 2, y - 2), 0u);
        EXPECT_EQ(At(x + w + 1, y + h + 1), 0u);
    }

    RecordingScope text;
};

}  // namespace text_test
