/*
 * Loads the bitmaps written by the Python script and compares them with the pixel values that
 * script recorded, then tries damaged files, overlong runs and a path in another case. The fixture
 * routes log output into g_lines, so a test can count the messages a refused file causes. The test
 * that counts them clears the list just before the call.
 */
#include "host/video/bitmap.h"

#include <gtest/gtest.h>

#include "host/log_sink.h"
#include "host/video/reference_bitmaps.h"
#include "support/files.h"

namespace {

// Capture is a plain function without state of its own, so the lines gather in this global, which
// SetUp empties for the next test.
std::vector<std::string> g_lines;
void Capture(std::string_view line) { g_lines.emplace_back(line); }

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first call to Folder runs the script. A fatal failure here skips the test body, so
        // no test goes on with an empty folder name.
        ASSERT_FALSE(refbmp::Folder().empty()) << "python3 tests/reference/bmp.py failed";
        g_lines.clear();
        host::SetLogSink(&Capture);
    }
    void TearDown() override { host::SetLogSink(nullptr); }
};

TEST_F(BitmapTest, DecodesEveryFormatAsWritten) {
    const char* names[] = {"b1_w13",         "b4_w7",          "rle4_w9",        "b8_w5",          "b8_topdown",
                           "b8_pal20",       "rle8_w11",       "rle8_delta",     "b16_555",        "b16_565",
                           "b16_555_fields", "b16_444_fields", "b24_w5",         "b24_topdown",    "b32_rgb",
                           "b32_fields",     "b32_bgr_fields", "b32_short_fields", "b32_v5",       "mirror_w70",
                           "palette"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto expect = refbmp::Expect(name);
        ASSERT_TRUE(expect);
        const auto bitmap = host::LoadBitmapFile(refbmp::Path(name));
        ASSERT_TRUE(bitmap);
        // Fatal checks, because the loop below indexes the loaded pixels by the expected size.
        ASSERT_EQ(bitmap->width, expect->width);
        ASSERT_EQ(bitmap->height, expect->height);
        ASSERT_EQ(bitmap->indexed, expect->indexed);
        if (expect->indexed) {
            EXPECT_EQ(bitmap->colours, expect->palette);
        }
        for (int y = 0; y < expect->height; ++y)
            for (int x = 0; x < expect->width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * expect->width + x;
                // Indexed files keep palette indices, the rest 0x00RRGGBB, both top row first
                // without padding: in a picture 5 wide, (2,1) is element 7.
                const std::uint32_t got = expect->indexed ? bitmap->indices[i] : bitmap->rgb[i];
                ASSERT_EQ(got, expect->At(x, y)) << "at " << x << "," << y;
            }
    }
}

TEST_F(BitmapTest, ColoursGoThroughTheColourTable) {
    const auto bitmap = host::LoadBitmapFile(refbmp::Path("b8_pal20"));
    const auto expect = refbmp::Expect("b8_pal20");
    ASSERT_TRUE(bitmap && expect);
    EXPECT_EQ(bitmap->colours.size(), 20u);
    EXPECT_EQ(bitmap->ColourAt(2, 1), expect->palette[expect->At(2, 1)]);
    const auto header = host::ReadBitmapHeader(refbmp::Path("b4_w7"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->bitCount, 4);
    EXPECT_EQ(header->colourCount, 16);
    EXPECT_TRUE(host::ReadBitmapHeader(refbmp::Path("b8_topdown"))->topDown);
}

TEST_F(BitmapTest, RefusesDamagedFilesWithOneLine) {
    const auto damaged = refbmp::Damaged();
    // Without this floor an empty list would let the loop pass having tried nothing.
    ASSERT_GE(damaged.size(), 10u);
    for (const std::string& name : damaged) {
        SCOPED_TRACE(name);
        g_lines.clear();
        EXPECT_FALSE(host::LoadBitmapFile(refbmp::Path(name)));
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_NE(g_lines[0].find(name), std::string::npos);
        // Runs after the count, so lines it may log are not mistaken for the loader's.
        EXPECT_FALSE(host::ReadBitmapHeader(refbmp::Path(name)));
    }
    g_lines.clear();
    EXPECT_FALSE(host::LoadBitmapFile(refbmp::Path("missing")));
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(BitmapTest, RunsPastTheImageAreCutByTheDecoder) {
    // Runs longer than a row and a delta off the image: clipped, never written
    // outside the picture (the sanitizer build watches the decoder).
    const auto bitmap = host::LoadBitmapFile(refbmp::Path("rle8_overrun"));
    // Refusing the file is accepted too; if it loads, 4 x 2 pixels make 8 indices.
    if (bitmap) {
        EXPECT_EQ(bitmap->width, 4);
        EXPECT_EQ(bitmap->height, 2);
        EXPECT_EQ(bitmap->indices.size(), 8u);
    }
}

TEST_F(BitmapTest, ResolvesWindowsFormPathsWithoutRegardToCase) {
    testfiles::Write("Game/BMP/Pic.bmp", testfiles::Read(refbmp::Path("b24_w5")));
    EXPECT_TRUE(host::LoadBitmapFile("game\\bmp\\pic.BMP"));
}

}  // namespace
