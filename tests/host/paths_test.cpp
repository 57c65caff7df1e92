#include "host/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/cp932.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using testfiles::U8;

// Plain literals are CP932 ("ソ" is 83 5C, "表" 95 5C, "ア" 83 41); names on
// the disk are UTF-8, except the one unpacked as raw CP932 bytes.
const std::string kRawName = "\x83\x5C\x95\x5C" "Raw.DAT";  // ソ表Raw.DAT

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all("t");
        testfiles::Write("t/BMP/Block.BMP", "block");
        testfiles::Write("t/" + U8(u8"背景その1.bmp"), "back");
        testfiles::Write("t/" + U8(u8"表示/アイコン.Bmp"), "icon");
        testfiles::Write("t/" + kRawName, "raw");
        testfiles::Write("t/" + U8(u8"\u7E8A.txt"), "two codes");  // ED40 and FA5C in CP932
    }
};

TEST_F(PathsTest, ResolvesEachComponentByExactNameElseWithoutCase) {
    struct Case {
        std::string windows;
        std::string linux;
    } cases[] = {
        {"t\\BMP\\Block.BMP", "t/BMP/Block.BMP"},
        {"t\\bmp\\block.bmp", "t/BMP/Block.BMP"},
        {"t/Bmp\\BLOCK.bmp", "t/BMP/Block.BMP"},
        {"t\\背景その1.bmp", "t/" + U8(u8"背景その1.bmp")},     // 5C trail bytes are no separators
        {"T\\表示\\アイコン.BMP", "t/" + U8(u8"表示/アイコン.Bmp")},
        {"t\\ソ表Raw.DAT", "t/" + kRawName},                    // raw CP932 on the disk, exactly
        {"t\\ソ表raw.dat", "t/" + kRawName},                    // and without regard to case
        {"t\\\xED\x40.TXT", "t/" + U8(u8"\u7E8A.txt")},         // the code the way back does not give
        // Missing components keep the case given, below an existing folder found without case.
        {"t\\bmp\\New.bmp", "t/BMP/New.bmp"},
        {"t\\bmp\\NewDir\\block.bmp", "t/BMP/NewDir/block.bmp"},
        {"t\\背景\\ソ.bmp", "t/" + U8(u8"背景/ソ.bmp")},
        {"t\\表示\\\x83\x61\x83\x43\x83\x52\x83\x93.BMP", "t/" + U8(u8"表示/ヂイコン.BMP")},  // 83 61 is no folded ア
        {"t\\\x80x", "t/\x80x"},                                                   // not CP932: raw bytes
        {".\\t\\bmp\\", "./t/BMP/"},
        {"t\\\\bmp", "t/BMP"},
        {"\\tmp", "/tmp"},
        {"C:\\tmp\\", "/tmp/"},
        {"\\", "/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(host::Cp932ToUtf8Lossy(c.windows));
        EXPECT_EQ(host::ResolvePath(c.windows), c.linux);
    }
}

TEST(Paths, SplitsOnSeparatorsOutsideDoubleByteCharacters) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(host::SplitPath("data\\ソ\\表/x.bmp"), (V{"data", "ソ", "表", "x.bmp"}));
    EXPECT_EQ(host::SplitPath("C:\\a\\\\b\\"), (V{"a", "b"}));
    EXPECT_EQ(host::SplitPath("\\\\server\\share"), (V{"server", "share"}));
    EXPECT_EQ(host::SplitPath(""), V{});

    for (const char* absolute : {"\\x", "/x", "C:\\x", "c:x"}) EXPECT_TRUE(host::IsAbsolutePath(absolute)) << absolute;
    for (const char* relative : {"x", ".\\x", "..\\x", "", "1:\\x", "ソ\\x"}) EXPECT_FALSE(host::IsAbsolutePath(relative)) << relative;
}

TEST(Paths, ComparesAsciiLettersOnlyWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Data\\LVL7", "data\\lvl7", true},
        {"ソx", "ソX", true},
        {"ア", "\x83\x61", false},   // a trail byte that looks like 'A' is not folded
        {"\x83\x61", "ア", false},
        {"ab", "abc", false},
        {"\xC0", "\xE0", false},    // no folding beyond ASCII
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(host::EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST_F(PathsTest, ListsNamesInCp932) {
    // Sorted by their CP932 bytes; the one name the way back cannot give as
    // it was written comes back with its other code.
    std::vector<std::string> sorted = {"BMP", "\xFA\x5C.txt", "ソ表Raw.DAT", "背景その1.bmp", "表示"};
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(host::ListDirectory("T"), sorted);
    EXPECT_EQ(host::DiskRoundTrip("\xED\x40"), "\xFA\x5C");
    EXPECT_TRUE(host::ListDirectory("t\\missing").empty());
    EXPECT_TRUE(host::ListDirectory("t\\bmp\\block.bmp").empty());
}

TEST(Paths, ConvertsLinuxPathsToWindowsForm) {
    EXPECT_EQ(host::ToWindowsPath(U8(u8"/tmp/背景/ア.bmp")), "\\tmp\\背景\\ア.bmp");
    EXPECT_EQ(host::ToWindowsPath("rel/" + kRawName), "rel\\" + kRawName);  // not UTF-8: the bytes stay
    EXPECT_EQ(host::ToWindowsPath("/"), "\\");
    EXPECT_EQ(host::CurrentDirectory(), host::ToWindowsPath(fs::current_path().native()));
    EXPECT_TRUE(host::IsAbsolutePath(host::CurrentDirectory()));
}

TEST_F(PathsTest, FileOperationsGoThroughTheResolver) {
    // A folder that exists in another case is not made twice.
    EXPECT_TRUE(host::CreateDirectory("T\\bmp"));
    EXPECT_TRUE(host::CreateDirectory("t\\bmp\\Sub"));
    EXPECT_TRUE(testfiles::Exists("t/BMP/Sub"));
    EXPECT_FALSE(host::CreateDirectory("t\\none\\deeper"));
    EXPECT_TRUE(host::IsDirectory("t\\表示"));
    EXPECT_FALSE(host::IsRegularFile("t\\表示"));
    EXPECT_TRUE(host::IsRegularFile("t\\ソ表raw.dat"));

    std::FILE* file = host::OpenFile("T\\BMP\\sub\\New.bin", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(testfiles::Read("t/BMP/Sub/New.bin"), "new");

    // Renaming over a name that exists in another case replaces that file.
    EXPECT_TRUE(host::RenameFile("t\\bmp\\sub\\new.bin", "t\\bmp\\BLOCK.bmp"));
    EXPECT_EQ(testfiles::Read("t/BMP/Block.BMP"), "new");
    EXPECT_FALSE(host::PathExists("t\\bmp\\sub\\new.bin"));
    EXPECT_FALSE(host::RenameFile("t\\missing", "t\\other"));

    EXPECT_TRUE(host::RemoveFile("t\\背景その1.BMP"));
    EXPECT_FALSE(testfiles::Exists("t/" + U8(u8"背景その1.bmp")));
    EXPECT_FALSE(host::RemoveFile("t\\背景その1.bmp"));
    EXPECT_FALSE(host::RemoveFile("t\\bmp\\sub"));  // files only
    EXPECT_EQ(host::OpenFile("t\\missing\\x", "rb"), nullptr);
    EXPECT_EQ(host::OpenFile("", "rb"), nullptr);
}

TEST_F(PathsTest, CopiesTrees) {
    ASSERT_TRUE(host::CopyTree("T", "copy"));
    EXPECT_EQ(testfiles::Read("copy/BMP/Block.BMP"), "block");
    EXPECT_EQ(testfiles::Read("copy/" + U8(u8"表示/アイコン.Bmp")), "icon");
    EXPECT_EQ(testfiles::Read("copy/" + kRawName), "raw");  // names copied byte for byte
    // Into an existing tree: files are replaced, others stay.
    testfiles::Write("copy/BMP/Block.BMP", "old");
    testfiles::Write("copy/extra.txt", "extra");
    ASSERT_TRUE(host::CopyTree("t", "copy"));
    EXPECT_EQ(testfiles::Read("copy/BMP/Block.BMP"), "block");
    EXPECT_EQ(testfiles::Read("copy/extra.txt"), "extra");

    EXPECT_FALSE(host::CopyTree("missing", "copy2"));
    EXPECT_FALSE(testfiles::Exists("copy2"));
    EXPECT_FALSE(host::CopyTree("t", "t\\bmp\\block.bmp\\x"));  // the destination cannot be made
}

}  // namespace
