// The slot list as the title and the world-map menu show it, over the
// recording text renderer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/save_data.h"
#include "platform/display/font_fixture.h"

namespace {

class SaveSlotsDraw : public text_test::FontTest {
protected:
    // The text drawn on each line (by its top), its cells joined, and where
    // the line's first cell starts.
    struct cLine {
        std::string text;
        int x = 1 << 30;
    };
    std::map<int, std::map<int, cLine>> Lines(int splitX) const {
        std::map<int, std::map<int, cLine>> lines;
        for (const text_test::DrawCall& call : text.renderer.calls) {
            cLine& line = lines[call.y][call.x < splitX ? 0 : 1];
            line.text += call.text;
            line.x = std::min(line.x, call.x);
        }
        return lines;
    }
};

TEST_F(SaveSlotsDraw, EachRowShowsTheSlotNumberAndItsSaveTime) {
    cVector<cSaveSlot> slots(12);
    slots[3].m_bUsed = 1;
    slots[3].m_SaveTime = SYSTEMTIME{2024, 3, 2, 12, 9, 41, 7, 250};
    slots[11].m_bUsed = 1;
    slots[11].m_SaveTime = SYSTEMTIME{1999, 12, 5, 31, 23, 5, 0, 0};
    DrawSaveSlots(g_sdBack, 152, 160, slots, 2, 10);

    ExpectBox(152, 160, 320, 160);
    const std::uint32_t line = DDColorIndexToPixel(240);
    SurfaceData& window = g_SurfaceTable[45];
    for (int row = 0; row < 9; ++row) {
        const int y = 160 + 16 * row + 15;
        EXPECT_EQ(At(152, y), line) << row;
        EXPECT_EQ(At(471, y), line) << row;
        EXPECT_EQ(At(300, y - 1), display_test::At(window, 148, 16 * row + 14)) << row;
    }
    // No line under the last row.
    EXPECT_EQ(At(300, 160 + 159), display_test::At(window, 148, 159));

    const auto lines = Lines(152 + 64);
    ASSERT_EQ(lines.size(), 10u);
    for (int row = 0; row < 10; ++row) {
        const auto& drawn = lines.at(160 + 16 * row);
        EXPECT_EQ(drawn.at(0).text, std::to_string(row + 3));
        EXPECT_GE(drawn.at(0).x, 152 + 16);
        EXPECT_LT(drawn.at(0).x, 152 + 32);
        const bool used = row == 1 || row == 9;
        ASSERT_EQ(drawn.count(1), used ? 1u : 0u) << row;
        if (used) {
            EXPECT_GE(drawn.at(1).x, 152 + 64);
        }
    }
    EXPECT_EQ(lines.at(176).at(1).text, "2024/03/12 09:41");
    EXPECT_EQ(lines.at(304).at(1).text, "1999/12/31 23:05");
    for (const text_test::DrawCall& call : Calls()) EXPECT_EQ(call.pixel, g_FontTable[1].TextPixel());
}

// The list ends before the rows do: the window keeps its size, the rows stop.
TEST_F(SaveSlotsDraw, DrawingStopsAtTheEndOfTheList) {
    cVector<cSaveSlot> slots(12);
    DrawSaveSlots(g_sdBack, 152, 160, slots, 8, 10);
    ExpectBox(152, 160, 320, 160);
    const auto lines = Lines(152 + 64);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.at(160).at(0).text, "9");
    EXPECT_EQ(lines.at(208).at(0).text, "12");
    const std::uint32_t line = DDColorIndexToPixel(240);
    EXPECT_EQ(At(200, 160 + 16 * 3 + 15), line);
    EXPECT_NE(At(200, 160 + 16 * 4 + 15), line);
}

}  // namespace
