// Bitmaps into surfaces: depth conversion, mirroring, the load lists, the
// transparent colour and the restore after a lost display.
#include "display_fixture.h"

#include "host/video/reference_bitmaps.h"
#include "platform/base/log.h"
#include "support/files.h"

namespace {

using display_test::At;
using display_test::Logged;

class Bitmaps : public display_test::DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        ASSERT_FALSE(refbmp::Folder().empty());
    }
    // The pixel a colour of the reference writer has at this depth.
    std::uint32_t PixelOf(std::uint32_t rgb) const {
        if (Bits() == 16) return (rgb >> 19 & 31) << 11 | (rgb >> 10 & 63) << 5 | (rgb >> 3 & 31);
        return rgb;
    }
    // The surface shows the expected picture: indices at 8 bits, colours above.
    // With blankZero, index 0 is a blank column (pixel 0) of a mirrored picture.
    void ExpectPicture(const SurfaceData& entry, const refbmp::Expectation& e, const std::vector<std::uint32_t>& palette,
                       bool blankZero = false) {
        ASSERT_EQ(entry.lpSurface->Width(), e.width);
        ASSERT_EQ(entry.lpSurface->Height(), e.height);
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                const std::uint32_t v = e.At(x, y);
                std::uint32_t want = Bits() == 8 ? v : PixelOf(e.indexed ? palette[v] : v);
                if (blankZero && v == 0) want = 0;
                ASSERT_EQ(At(entry, x, y), want) << x << "," << y;
            }
    }
    // The game's colour table made the writer's 256 colours (8-bit layout).
    static std::vector<std::uint32_t> UseWriterPalette() {
        const auto e = refbmp::Expect("mirror_w70");
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = e->palette[i];
            g_ColorTable[i] = {static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c), 0};
        }
        return e->palette;
    }
};

TEST_P(Bitmaps, LoadConvertsToTheScreenDepth) {
    for (const char* name : {"b8_w5", "b4_w7", "rle8_w11", "b24_w5", "b16_565", "b32_rgb"}) {
        SCOPED_TRACE(name);
        const auto e = refbmp::Expect(name);
        if (Bits() == 8 && !e->indexed) continue;  // mapped to the table: below
        SurfaceData entry;
        ASSERT_EQ(DDLoadBitmap(entry, refbmp::Path(name), 1, Bits(), DD_MEMORY_DRIVER, false, 0, 0), 0);
        ExpectPicture(entry, *e, e->palette);
        EXPECT_EQ(entry.szFileName, refbmp::Path(name));
        EXPECT_EQ(entry.nWidth, e->width);
        EXPECT_TRUE(entry.lpSurface->ColorKey().has_value());
    }
}

class BitmapsAt8 : public Bitmaps {};
class BitmapsAt16 : public Bitmaps {};

TEST_P(BitmapsAt8, TrueColourBitmapsShowTheNearestColour) {
    UseWriterPalette();
    // The 24-bit twin of the 8-bit picture maps back to the same indices.
    SurfaceData entry;
    ASSERT_EQ(DDLoadBitmap(entry, refbmp::Path("mirror_w70_24"), 0, 8, DD_MEMORY_DRIVER, false, 0, 0), 0);
    ExpectPicture(entry, *refbmp::Expect("mirror_w70"), {});
}

TEST_P(Bitmaps, MirroringLeavesAnIncompleteLastCellBlank) {
    const auto palette = UseWriterPalette();
    for (const char* name : {"mirror_w70", "mirror_w70_24"}) {
        if (Bits() == 8 && std::string(name) == "mirror_w70_24") continue;
        SCOPED_TRACE(name);
        SurfaceData entry;
        ASSERT_EQ(DDLoadBitmap(entry, refbmp::Path(name), 1, Bits(), DD_MEMORY_DRIVER, false, 32, 0), 0);
        ExpectPicture(entry, *refbmp::Expect(std::string(name) + ".mirror32"), palette, true);
        EXPECT_EQ(entry.nMirrorWidth, 32);
        EXPECT_EQ(At(entry, 69, 0), 0u);
    }
    // Rows mirror inside cells the same way: 3 rows in cells of 2 keep row 2 blank.
    SurfaceData entry;
    ASSERT_EQ(DDLoadBitmap(entry, refbmp::Path("mirror_w70"), 0, Bits(), DD_MEMORY_DRIVER, false, 0, 2), 0);
    SurfaceData plain;
    ASSERT_EQ(DDLoadBitmap(plain, refbmp::Path("mirror_w70"), 0, Bits(), DD_MEMORY_DRIVER, false, 0, 0), 0);
    for (int x = 0; x < 70; ++x) {
        EXPECT_EQ(At(entry, x, 0), At(plain, x, 1));
        EXPECT_EQ(At(entry, x, 1), At(plain, x, 0));
        EXPECT_EQ(At(entry, x, 2), 0u);
    }
}

TEST_P(Bitmaps, DamagedFilesFailWithTheLoadCode) {
    InitErrLog(1, "EC_Game.txt");
    for (const std::string& name : refbmp::Damaged()) {
        SCOPED_TRACE(name);
        SurfaceData entry;
        EXPECT_EQ(DDLoadBitmap(entry, refbmp::Path(name), 0, Bits(), 0, false, 0, 0), 8);
        EXPECT_FALSE(entry.lpSurface);
        EXPECT_FALSE(DDCheckLoadResult(8));
    }
    InitErrLog(0, "EC_Game.txt");
    EXPECT_NE(testfiles::Read("EC_Game.txt").find("LOADIMAGE_ERR"), std::string::npos);
    std::int32_t larger = 7;
    EXPECT_FALSE(DDCheckBitmapSize(larger, refbmp::Path("bad_offset"), 1, 1));
    EXPECT_EQ(larger, 0);
    EXPECT_TRUE(DDCheckBitmapSize(larger, refbmp::Path("b8_w5"), 5, 6));
    EXPECT_EQ(larger, 0);
    EXPECT_TRUE(DDCheckBitmapSize(larger, refbmp::Path("b8_w5"), 5, 5));
    EXPECT_EQ(larger, 1);
}

TEST_P(Bitmaps, LoadListsSkipOptionalFailuresAndStopAtMandatoryOnes) {
    cVector<SurfaceDef> defs(4);
    defs[0].szFileName = refbmp::Path("b8_w5");
    defs[1].szFileName = "E";
    defs[1].nBlankWidth = 7;
    defs[1].nBlankHeight = 3;
    defs[1].bColorKey = 1;
    defs[2].szFileName = refbmp::Path("missing");
    defs[2].bOptional = 1;
    defs[3].szFileName = refbmp::Path("bad_truncated");
    cVector<SurfaceData> table(4);
    g_pSurfaceDefs = &defs;
    const std::int32_t first[] = {0, 1, 2};
    EXPECT_TRUE(DDLoadSurfaces(table, first));
    EXPECT_TRUE(table[0].lpSurface);
    ASSERT_TRUE(table[1].lpSurface);
    EXPECT_EQ(table[1].lpSurface->Width(), 7);
    EXPECT_TRUE(table[1].lpSurface->ColorKey().has_value());
    EXPECT_EQ(At(table[1], 6, 2), 0u);
    EXPECT_FALSE(table[2].lpSurface);

    const std::int32_t second[] = {3, 0};
    table[0].lpSurface.reset();
    EXPECT_FALSE(DDLoadSurfaces(table, second));
    EXPECT_TRUE(Logged(defs[3].szFileName + " の読み込みに失敗！"));
    EXPECT_FALSE(table[0].lpSurface) << "loading stops at the failure";

    defs[1].nBlankWidth = 1 << 20;  // a blank too large to make
    const std::int32_t third[] = {1};
    EXPECT_FALSE(DDLoadSurfaces(table, third));
    EXPECT_TRUE(Logged("メモリが不足しています！"));
}

TEST_P(Bitmaps, TransparentColourIsThePaletteBitmapsTopLeftPixel) {
    const auto palette = refbmp::Expect("palette")->palette;
    ASSERT_TRUE(DDSetTransmit(refbmp::Path("palette")));
    EXPECT_EQ(g_dwColorKey, Bits() == 8 ? 3u : PixelOf(palette[3]));
    EXPECT_FALSE(DDSetTransmit(refbmp::Path("missing")));
    DDSetTransmitRGB(0x11, 0x22, 0x33);
    EXPECT_EQ(g_dwColorKey, 0x332211u);
}

TEST_P(Bitmaps, RestoreReloadsLostDriverSurfacesOnly) {
    g_SurfaceTable[2] = {};
    ASSERT_EQ(DDLoadBitmap(g_SurfaceTable[2], refbmp::Path("b8_w5"), 0, Bits(), DD_MEMORY_DRIVER, false, 0, 0), 0);
    ASSERT_EQ(DDLoadBitmap(g_SurfaceTable[3], refbmp::Path("b8_w5"), 0, Bits(), DD_MEMORY_SYSTEM, false, 0, 0), 0);
    const std::uint32_t original = At(g_SurfaceTable[2], 4, 5);
    DDFillRectRaw(g_SurfaceTable[2], 0, 0, 5, 6, 1);
    DDFillRectRaw(g_SurfaceTable[3], 0, 0, 5, 6, 1);
    g_SurfaceTable[2].lpSurface->SetLost(true);
    g_SurfaceTable[3].lpSurface->SetLost(true);
    EXPECT_TRUE(DDRestore());  // the primary is not lost: nothing happens
    EXPECT_TRUE(g_SurfaceTable[2].lpSurface->IsLost());

    g_SavedPalette[9] = {1, 2, 3, 4};
    g_sdPrimary.lpSurface->SetLost(true);
    EXPECT_TRUE(DDRestore());
    EXPECT_FALSE(g_sdPrimary.lpSurface->IsLost());
    EXPECT_FALSE(g_SurfaceTable[2].lpSurface->IsLost());
    EXPECT_EQ(At(g_SurfaceTable[2], 4, 5), original);
    EXPECT_FALSE(g_SurfaceTable[3].lpSurface->IsLost());
    EXPECT_EQ(At(g_SurfaceTable[3], 4, 5), 1u) << "system memory is restored, not reloaded";
    if (Bits() == 8) {
        EXPECT_EQ(lpDDPal->Entries()[9], g_SavedPalette[9]);
    }
}

TEST_P(BitmapsAt16, IndexMapsNameTheFirstMatchingColour) {
    const auto palette = UseWriterPalette();
    for (int i = 0; i < 256; ++i) {  // the table in the 16-bit layout
        const std::uint32_t c = palette[i];
        g_ColorTable[i] = {static_cast<BYTE>(c >> 19), static_cast<BYTE>(c >> 10 & 63), static_cast<BYTE>(c >> 3 & 31), 0};
    }
    SurfaceData entry;
    ASSERT_EQ(DDLoadBitmap(entry, refbmp::Path("b8_w5"), 0, 16, DD_MEMORY_DRIVER, true, 0, 0), 0);
    const auto e = refbmp::Expect("b8_w5");
    const int stride = entry.lpSurface->Pitch() / 2;
    ASSERT_EQ(entry.IndexMap.size(), static_cast<std::size_t>(stride * 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) {
            // The first entry with the same 16-bit pixel may come before the file's own.
            const std::uint8_t got = entry.IndexMap[y * stride + x];
            EXPECT_EQ(DDColorToPixel(g_ColorTable[got]), At(entry, x, y));
            EXPECT_LE(got, e->At(x, y));
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, Bitmaps, ::testing::Values(8, 16, 32));
INSTANTIATE_TEST_SUITE_P(Depth, BitmapsAt8, ::testing::Values(8));
INSTANTIATE_TEST_SUITE_P(Depth, BitmapsAt16, ::testing::Values(16));

TEST(DisplayResults, InitAndLoadCodesNameThemselves) {
    InitErrLog(1, "EC_Game.txt");
    EXPECT_TRUE(DDCheckInitResult(0));
    EXPECT_TRUE(DDCheckInitResult(8));  // not an init code
    for (std::int32_t code : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) EXPECT_FALSE(DDCheckInitResult(code));
    EXPECT_FALSE(DDCheckLoadResult(4));
    EXPECT_FALSE(DDCheckLoadResult(9));
    EXPECT_TRUE(DDCheckLoadResult(3));
    InitErrLog(0, "EC_Game.txt");
    EXPECT_EQ(testfiles::Read("EC_Game.txt"),
              "CREATEEX_ERR\nSETCOOPLEVEL_ERR\nSETDISPLAYMODE_ERR\nCREATESURFACE_ERR\nGETATTACHEDSURFACE_ERR\n"
              "CREATEPALETTE_ERR\nSETPALETTE_ERR\nCLIPPER_ERR\nSETHWND_ERR\nSETCLIPPER_ERR\nCREATESURFACE_ERR\n"
              "SETCOLORKEY_ERR\n");
}

TEST(SceneSurfaces, VectorsAndListsGrowAndShrinkTogether) {
    display_test::SetUpDisplay(32);
    g_dwColorKey = 0x123456;
    cList<SurfaceData> entries;
    cList<SurfaceDef> defs;
    ASSERT_TRUE(DDAddSurfaceList(entries, defs, 8, 4, 1, DD_MEMORY_SYSTEM));
    ASSERT_TRUE(DDAddSurfaceList(entries, defs, 2, 2, 0, DD_MEMORY_DRIVER));
    EXPECT_FALSE(DDAddSurfaceList(entries, defs, 0, 2, 0, 0)) << "the entry stays, without surface";
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(DDSurfaceListAt(entries, 0).lpSurface->ColorKey(), 0x123456u);
    EXPECT_EQ(ListAt(defs, 1).nMemoryKind, DD_MEMORY_DRIVER);
    const SurfaceData first = DDSurfaceListAt(entries, 0);
    EXPECT_TRUE(DDRemoveSurfaceList(entries, defs, first));
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(defs.size(), 2u);
    EXPECT_EQ(DDSurfaceListAt(entries, 0).nWidth, 2);
    EXPECT_FALSE(DDRemoveSurfaceList(entries, defs, first));
    DDReleaseSurfaceList(entries);
    EXPECT_FALSE(DDSurfaceListAt(entries, 0).lpSurface);

    cVector<SurfaceData> vec;
    cVector<SurfaceDef> vecDefs;
    ASSERT_TRUE(DDAddSurfaceVec(vec, vecDefs, 3, 3, 0, 0));
    DDReleaseSurfaceVec(vec);
    EXPECT_EQ(vec.size(), 1u);
    EXPECT_FALSE(vec[0].lpSurface);
    display_test::TearDownDisplay();
}

TEST(DisplaySetUp, ScreenSurfacesAndTheirRelease) {
    display_test::Lines().clear();
    host::SetLogSink(&display_test::CaptureLine);
    display_test::SetUpDisplay(16, 1);
    EXPECT_EQ(g_sdBack.lpSurface->Width(), 640);
    EXPECT_EQ(g_sdWork.nMemoryKind, DD_MEMORY_SYSTEM);
    EXPECT_EQ(PixelFormat.nRedShift, 11);
    EXPECT_EQ(PixelFormat.nGreenMax, 63);
    EXPECT_EQ(lpDDPal->Entries()[5], (host::PaletteEntry{5, 0, 0, PC_EXPLICIT}));
    EXPECT_EQ(lpDDPal->Entries()[50], (host::PaletteEntry{50, 50, 0, PC_RESERVED}));
    EXPECT_EQ(lpDDPal->Entries()[250], (host::PaletteEntry{250, 0, 0, PC_EXPLICIT}));
    DDReleaseWindow();
    EXPECT_FALSE(g_sdBack.lpSurface);
    EXPECT_FALSE(Logged("解放漏れがあります"));

    display_test::SetUpDisplay(8, 0);
    EXPECT_EQ(lpDDPal->Entries()[0], (host::PaletteEntry{0, 0, 255, PC_RESERVED}));
    EXPECT_EQ(g_sdPrimary.lpSurface->AttachedPalette(), lpDDPal);
    SurfaceData kept;
    ASSERT_TRUE(DDCreateSurface(kept, 4, 4, 0, 0));
    DDReleaseFullScreen();
    EXPECT_TRUE(Logged("解放漏れがあります"));
    host::SetLogSink(nullptr);

    g_nBitCount = 24;
    EXPECT_EQ(DDCreateScreenSurfaces(), 3);
    display_test::TearDownDisplay();
}

}  // namespace

namespace {

TEST(SurfaceTable, HoldsTheGamesSixtyNineEntries) {
    ASSERT_EQ(g_SurfaceDefTable.size(), 69u);
    ASSERT_EQ(g_SurfaceTable.size(), 69u);
    struct Row {
        int index;
        const char* name;
        int key, memory, optional, mirror;
    } rows[] = {
        {0, "bmp\\plt\\Palette.bmp", 0, 1, 0, 0}, {1, "bmp\\Debug.bmp", 1, 0, 0, 0},
        {5, "bmp\\Character1.bmp", 1, 0, 0, 32},   {6, "bmp\\Character2.bmp", 1, 0, 1, 0},
        {19, "bmp\\Character8.bmp", 1, 0, 1, 32},  {21, "bmp\\Shot.bmp", 1, 0, 0, 16},
        {23, "bmp\\Character1.bmp", 1, 1, 0, 32},  {37, "bmp\\Character8.bmp", 1, 1, 1, 32},
        {39, "bmp\\Shot.bmp", 1, 1, 0, 16},        {45, "bmp\\Window.bmp", 0, 0, 0, 0},
        {48, "bmp\\GameMode.bmp", 1, 0, 1, 0},     {53, "bmp\\WorldEvent.bmp", 1, 1, 0, 0},
        {54, "bmp\\WorldBack.bmp", 0, 1, 1, 0},    {55, "背景その1.bmp", 0, 0, 1, 0},
        {62, "背景その8.bmp", 1, 0, 1, 0},         {66, "E", 0, 1, 0, 0},
        {67, "E", 1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        const SurfaceDef& d = g_SurfaceDefTable[r.index];
        EXPECT_EQ(d.szFileName, r.name);
        EXPECT_EQ(d.bColorKey, r.key);
        EXPECT_EQ(d.nMemoryKind, r.memory);
        EXPECT_EQ(d.bOptional, r.optional);
        EXPECT_EQ(d.nMirrorWidth, r.mirror);
        EXPECT_EQ(d.nMirrorHeight, 0);
    }
    EXPECT_EQ(g_SurfaceDefTable[63].nBlankHeight, 960);
    EXPECT_EQ(g_SurfaceDefTable[68].nBlankWidth, 640);
    EXPECT_EQ(kPlaySurfaces.front(), 2);
    EXPECT_EQ(kPlaySurfaces.back(), 68);
    for (int excluded : {48, 52, 53, 54})
        EXPECT_EQ(std::count(kPlaySurfaces.begin(), kPlaySurfaces.end(), excluded), 0);
}

}  // namespace
