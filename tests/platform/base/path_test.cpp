/*
 * Checks the path functions on CP932 text with backslashes, against real files in the scratch
 * folder. The first tests turn paths into relative or full ones and take names apart; their traps
 * are characters whose second byte is 5C, the code of the backslash. The next look up numbered
 * variants and read data files, where case does not matter although the disk keeps it. The last
 * drive the file dialogs from prepared answers, set in the process or read from a script file.
 * Many functions allow the same string as input and output, and what it holds after a failure
 * differs from one to another, so the tests check that too.
 */
#include "platform/base/path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/cp932.h"
#include "host/dialogs.h"
#include "host/log_sink.h"
#include "host/paths.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

using testfiles::U8;

// The current folder in Windows form but without a drive letter, so expected paths begin with a
// backslash.
std::string Cwd() { return host::CurrentDirectory(); }

// The current folder's parent, and the current folder's own name.
std::string Parent() { return Cwd().substr(0, Cwd().rfind('\\')); }
std::string Leaf() { return Cwd().substr(Cwd().rfind('\\') + 1); }

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Below the current folder the result starts with ".\"; elsewhere there is one "..\" for each
// level up to the common folder. Case and a drive letter do not count in the comparison, but the
// remainder keeps the caller's case.
TEST(PathConversion, RelativeFormsAreThoseOfTheWindowsPathFunction) {
    struct Case {
        std::string path;
        std::string relative;
    } cases[] = {
        {"data\\lvl7\\x", "data\\lvl7\\x"},  // already relative: untouched
        {"..\\x", "..\\x"},
        {Cwd() + "\\data\\lvl7\\x.lvl7_012", ".\\data\\lvl7\\x.lvl7_012"},
        {Upper(Cwd()) + "\\Data\\x", ".\\Data\\x"},  // the folder compared without case
        {"C:" + Cwd() + "\\data\\", ".\\data\\"},
        {Cwd() + "\\sub\\..\\ソ\\表", ".\\ソ\\表"},
        {Parent() + "\\other\\x", "..\\other\\x"},
        {Parent() + "\\" + Leaf() + "x\\y", "..\\" + Leaf() + "x\\y"},  // a prefix of a name is no common folder
        {Parent(), ".."},
        {Cwd(), "."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        EXPECT_TRUE(PathToRelative(path));
        EXPECT_EQ(path, c.relative);
    }
    // As far up as the root, and back.
    std::string path = "\\etc\\x";
    ASSERT_TRUE(PathToRelative(path));
    // The number of steps depends on how deep the scratch folder lies, so just the first two are
    // checked. The way back must still give the exact path.
    EXPECT_EQ(path.rfind("..\\..\\", 0), 0u) << path;
    ASSERT_TRUE(PathToFull(path));
    EXPECT_EQ(path, "\\etc\\x");
}

// Slashes, "." and ".." are resolved while a closing backslash stays. "data/sub\..\ソ\" drops "sub"
// and ends in "\data\ソ\".
TEST(PathConversion, FullPathsAreTheCurrentFolderPlusThePath) {
    struct Case {
        std::string path;
        std::string full;
    } cases[] = {
        {"Report_Game.txt", Cwd() + "\\Report_Game.txt"},
        {".\\data\\lvl7\\x", Cwd() + "\\data\\lvl7\\x"},
        {"data/sub\\..\\ソ\\", Cwd() + "\\data\\ソ\\"},
        {"..\\x", Parent() + "\\x"},
        {"\\abs\\x", "\\abs\\x"},  // absolute: untouched
        {"C:\\abs", "C:\\abs"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        EXPECT_TRUE(PathToFull(path));
        EXPECT_EQ(path, c.full);
    }
}

TEST(PathText, FolderAndExtensionWalksSkipTrailBytes) {
    std::string path = "data\\lvl7\\x.lvl7";
    StripDirectory(path);
    EXPECT_EQ(path, "x.lvl7");
    path = "bmp\\背景ソ";  // ends in a 5C trail byte
    StripDirectory(path);
    EXPECT_EQ(path, "背景ソ");
    path = "nofolder";
    StripDirectory(path);
    EXPECT_EQ(path, "nofolder");

    // A null extension removes the dot as well. Without a dot the result is false, yet the output
    // still receives the unchanged path.
    struct Change {
        const char* path;
        const char* extension;
        const char* out;
        bool found;
    } changes[] = {
        {"a.dat", "x", "a.x", true},
        {"a.b.dat", "x", "a.b.x", true},
        {"a.dat", nullptr, "a", true},
        {"data.v2\\file", "x", "data.x", true},  // the dot of a folder counts
        {"noext", "x", "noext", false},
        {"表.ソ", "mid", "表.mid", true},
    };
    for (const Change& c : changes) {
        std::string out = "old";
        EXPECT_EQ(ChangeExtension(out, c.path, c.extension), c.found) << c.path;
        EXPECT_EQ(out, c.out) << c.path;
    }
    std::string same = "music.ogg";
    EXPECT_TRUE(ChangeExtension(same, same, "mid"));  // in place
    EXPECT_EQ(same, "music.mid");

    std::string extension = "kept";
    EXPECT_TRUE(GetExtension(extension, "bgm\\a.b.OGG"));
    EXPECT_EQ(extension, "OGG");
    // On failure the output keeps its old text, unlike that of ChangeExtension.
    EXPECT_FALSE(GetExtension(extension, "bgm\\none"));
    EXPECT_EQ(extension, "OGG");

    std::string numbered;
    // The two numbers are written side by side after an underscore, before the extension: 3 and 7
    // give "_37", 0 and 8 give "_08".
    EXPECT_TRUE(InsertNumber(numbered, "name.ext", 3, 7));
    EXPECT_EQ(numbered, "name_37.ext");
    EXPECT_TRUE(InsertNumber(numbered, "user_data\\kyl7\\ソ.kyl7_217", 0, 8));
    EXPECT_EQ(numbered, "user_data\\kyl7\\ソ_08.kyl7_217");
    // With no dot there is no place for the number, so the plain name comes out with false.
    EXPECT_FALSE(InsertNumber(numbered, "name", 1, 2));
    EXPECT_EQ(numbered, "name");
}

// A variant is the name with its extension replaced by the given one, plus an underscore and
// exactly three digits. The decoys each break one part of that, such as two or four digits or a
// longer name. Only the named folder counts, so x_020 one level up loses to x_010. The result is
// built from the caller's bytes, even where the disk spells the name in another case or encoding.
TEST(NumberedFiles, TheHighestExistingVariantIsTaken) {
    struct Case {
        const char* label;
        std::vector<std::string> files;  // Linux names, UTF-8
        std::string name;
        std::optional<std::string> latest;
    } cases[] = {
        {"two variants", {"a.x_000", "a.x_012"}, "a.dat", "a.x_012"},
        {"only the last", {"a.x_999"}, "a.dat", "a.x_999"},
        {"none", {}, "a.dat", std::nullopt},
        {"decoys only", {"a.x_12", "a.x_0123", "a.x_01a", "a.x-005", "b.x_500", "a.y_300", "aa.x_400"}, "a.dat",
         std::nullopt},
        {"decoys beside", {"a.x_12", "a.x_0123", "a.x_003"}, "a.dat", "a.x_003"},
        {"case-blind, caller's case kept", {"A.X_005", "a.x_004"}, "a.dat", "a.x_005"},
        {"a name without a dot", {"plain_007"}, "plain", "plain_007"},
        {"in a folder", {"data/LVL7/Stage01-1.x_003", "data/LVL7/Stage01-1.x_010", "data/Stage01-1.x_020"},
         "data\\lvl7\\stage01-1.lvl7", "data\\lvl7\\stage01-1.x_010"},
        {"double-byte names", {U8(u8"背景その1.x_002"), "\x83\x5C\x95\x5C\x83\x41.x_004"}, "背景その1.dat",
         "背景その1.x_002"},
        {"raw CP932 on the disk", {"\x83\x5C\x95\x5C\x83\x41.x_004"}, "ソ表ア.dat", "ソ表ア.x_004"},
        {"a character with two codes", {U8(u8"\u7E8A.x_001")}, "\xED\x40.dat", "\xED\x40.x_001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts with an empty folder, or files of the one before could win.
        fs::remove_all("n");
        fs::create_directory("n");
        for (const std::string& file : c.files) testfiles::Write("n/" + file, "");
        // The names are relative, so the search has to run from inside the folder.
        fs::current_path("n");
        std::string out = "unchanged";
        const bool found = FindLatestNumberedFile(out, c.name, "x");
        EXPECT_EQ(found, c.latest.has_value());
        EXPECT_EQ(out, c.latest.value_or("unchanged"));
        // The variant found is one the resolver finds too.
        if (found) {
            EXPECT_TRUE(host::PathExists(out));
        }
        // Steps out again, since the next case deletes "n".
        fs::current_path("..");
    }
}

// Input and output are one string here, so the name must be used up before the result is stored.
TEST(NumberedFiles, TheNameMayBeResolvedInPlace) {
    testfiles::Write("data/lvl7/s-2.lvl7_001", "");
    std::string name = "data\\lvl7\\s-2.lvl7";
    ASSERT_TRUE(FindLatestNumberedFile(name, name, "lvl7"));
    EXPECT_EQ(name, "data\\lvl7\\s-2.lvl7_001");
}

TEST(DataFiles, ReadFile64KFillsOnlyWhatTheFileHolds) {
    // The 0xAB filling shows which bytes the function wrote: none for a missing file, three for
    // "abc". The rest of the buffer is not zeroed, so a caller has to clear it beforehand if it
    // matters.
    std::vector<std::uint8_t> storage(65536, 0xAB);
    std::span<std::uint8_t, 65536> buffer(storage.data(), 65536);
    EXPECT_FALSE(ReadFile64K(buffer, "missing.tbl"));
    EXPECT_TRUE(std::all_of(storage.begin(), storage.end(), [](std::uint8_t b) { return b == 0xAB; }));

    testfiles::Write("Short.TBL", "abc");
    EXPECT_TRUE(ReadFile64K(buffer, "short.tbl"));
    EXPECT_EQ(std::string(storage.begin(), storage.begin() + 3), "abc");
    EXPECT_TRUE(std::all_of(storage.begin() + 3, storage.end(), [](std::uint8_t b) { return b == 0xAB; }));

    std::string big(70000, 'z');
    // Index 65535 is the last that fits. The other 4464 bytes are left out and the call still
    // succeeds.
    big[65535] = 'e';
    testfiles::Write("big.tbl", big);
    EXPECT_TRUE(ReadFile64K(buffer, "big.tbl"));
    EXPECT_EQ(storage[65535], 'e');
}

std::vector<std::string> g_logged;
void Capture(std::string_view line) { g_logged.emplace_back(line); }

// Each call takes the next answer, so the order of the calls must match the list. The five answers
// serve five calls and the sixth finds none.
TEST(FileDialogs, AnswersComeFromTheScriptInOrder) {
    host::SetLogSink(Capture);
    g_logged.clear();
    host::SetDialogAnswers({"data/lvl7/x.lvl7_000", "cancel", U8(u8"/tmp/リプレイ/mine"), "user_data/kyl7/a.kyl7_217",
                            "cancel"});
    std::string path = "old";
    EXPECT_TRUE(OpenFileDialog(nullptr, path, "data\\lvl7\\", "ステージファイルの選択", "StageFile|*.lvl7_*", ""));
    EXPECT_EQ(path, Cwd() + "\\data\\lvl7\\x.lvl7_000");  // full, as the dialog gives it
    // A cancelled open dialog clears the path, whatever it held.
    EXPECT_FALSE(OpenFileDialog(nullptr, path, "data\\lvl7\\", "t", "", ""));
    EXPECT_EQ(path, "");

    // A name given without an extension gets the default one.
    path = "user_data\\kyl7\\s_00.kyl7_217";
    // The last argument tells whether the proposed name in path is kept. "mine" has no extension
    // and gets one, and its slashes become backslashes.
    EXPECT_TRUE(SaveFileDialog(nullptr, path, "user_data\\kyl7\\", "保存先のファイル選択", "", "kyl7_217", true));
    EXPECT_EQ(path, "\\tmp\\リプレイ\\mine.kyl7_217");
    EXPECT_TRUE(SaveFileDialog(nullptr, path, "user_data\\kyl7\\", "t", "", "kyl7_217", false));
    EXPECT_EQ(path, Cwd() + "\\user_data\\kyl7\\a.kyl7_217");
    // Cancelled: the proposed name stays only when it was kept.
    path = "proposed";
    EXPECT_FALSE(SaveFileDialog(nullptr, path, "", "t", "", "", true));
    EXPECT_EQ(path, "proposed");
    EXPECT_TRUE(g_logged.empty());

    // No answer left: cancelled, with one line that names the dialog.
    EXPECT_FALSE(SaveFileDialog(nullptr, path, "", "保存先", "", "", false));
    EXPECT_EQ(path, "");
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find("保存先"), std::string::npos);
    host::SetLogSink(nullptr);
}

// Expects a path, a cancel, another path and then no answer left, so the blank line in the script
// must have been skipped. The chain stops at the first mismatch.
bool RunScriptedDialogs() {
    std::string a, b, c, d;
    return OpenFileDialog(nullptr, a, "", "t", "", "") && a == Cwd() + "\\stage\\x.lvl7_001" &&
           !OpenFileDialog(nullptr, b, "", "t", "", "") && OpenFileDialog(nullptr, c, "", "t", "", "") &&
           c == "\\abs\\背景.kyl7_217" && !OpenFileDialog(nullptr, d, "", "t", "", "");
}

// The seam file is read once per process, so it is tested in a fresh one.
TEST(FileDialogs, TheSeamFileScriptsAWholeRun) {
    // The "threadsafe" style starts the test program anew for the child, where no dialog has read
    // the script yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path script = fs::absolute("dialog.txt");
    testfiles::Write(script, "stage/x.lvl7_001\r\ncancel\n\n" + U8(u8"/abs/背景.kyl7_217") + "\n");
    // Set before the child starts, so that its first dialog finds the script.
    setenv("QUORVEL_DIALOG", script.c_str(), 1);
    // The exit code carries the result, because a failed expectation inside the child would not
    // reach this process.
    EXPECT_EXIT(std::exit(RunScriptedDialogs() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    unsetenv("QUORVEL_DIALOG");
}

}  // namespace
