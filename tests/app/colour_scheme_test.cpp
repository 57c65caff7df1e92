// The colour schemes at 8 bits over a palette whose entries all differ: each
// scheme's rows, the entry the screen's palette never takes, and the blend
// table that comes with it or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/option_data.h"
#include "platform/base/log.h"
#include "platform/display/display_fixture.h"
#include "platform/display/effects.h"
#include "support/files.h"

namespace {

// Blend table n holds n + 1 in every byte, so each file is told apart.
std::string BlendFile(int scheme) { return std::string(65536, static_cast<char>(scheme + 1)); }

class ColourScheme : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        display_test::SetUpDisplay(8);
        // Colour i of game_folder.py's palette: all 256 differ.
        ASSERT_EQ(std::system("/usr/bin/python3 " QUORVEL_REFERENCE_DEFAULT "/game_folder.py . --bitmaps-only"), 0);
        ASSERT_TRUE(DDLoadPaletteFromFile(file, "bmp\\plt\\Palette.bmp"));
        for (int n = 0; n < 24; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "bmp/hbt/hbt%02d.dat", n);
            testfiles::Write(name, BlendFile(n));
        }
    }
    void TearDown() override { display_test::TearDownDisplay(); }

    // The entry a scheme puts at index i of the table read from the file.
    host::PaletteEntry Expected(int scheme, int i) const {
        if (i < 16 || i > 207) return file[static_cast<std::size_t>(i)];
        if (scheme < 12) return file[static_cast<std::size_t>(16 + (i - 16 + 16 * scheme) % 192)];
        return file[static_cast<std::size_t>(16 * (scheme - 11) + i % 16)];
    }

    ColorTable file;
};

TEST_F(ColourScheme, EachSchemeSetsItsRowsAndLeavesEntry255AsTheFileHasIt) {
    for (const int scheme : {0, 1, 11, 12, 23}) {
        SCOPED_TRACE(scheme);
        ASSERT_EQ(LoadColourScheme(scheme), 1);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(g_ColorTable[static_cast<std::size_t>(i)], Expected(scheme, i)) << i;
        EXPECT_EQ(g_SavedPalette, g_ColorTable);
        for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(lpDDPal->Entries()[i], g_ColorTable[i]) << i;
        EXPECT_EQ(lpDDPal->Entries()[255], file[255]);
        EXPECT_EQ(g_BlendTable[12345], scheme + 1);
    }
    // Scheme 12 fills the twelve rows with row 1; 23 with row 12.
    ASSERT_EQ(LoadColourScheme(12), 1);
    EXPECT_EQ(g_ColorTable[200], file[24]);
}

TEST_F(ColourScheme, ASchemeWhoseFilesDoNotLoadChangesNothing) {
    ASSERT_EQ(LoadColourScheme(3), 1);
    const ColorTable table = g_ColorTable;
    const std::uint8_t blend = g_BlendTable[0];
    const std::string box = testfiles::U8(u8"bmp\\hbt\\hbt05.dat の読み込みに失敗！");

    std::filesystem::remove("bmp/hbt/hbt05.dat");
    EXPECT_EQ(LoadColourScheme(5), 0);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find(box), std::string::npos);
    // Without the palette the blend table that did load is not taken either.
    std::filesystem::remove("bmp/plt/Palette.bmp");
    EXPECT_EQ(LoadColourScheme(7), 0);
    EXPECT_EQ(LoadColourScheme(24), 0);
    EXPECT_EQ(LoadColourScheme(-1), 0);
    EXPECT_EQ(g_ColorTable, table);
    EXPECT_EQ(g_SavedPalette, table);
    EXPECT_EQ(g_BlendTable[0], blend);
}

}  // namespace
