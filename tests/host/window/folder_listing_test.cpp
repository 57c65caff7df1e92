// What the file chooser lists, and which names its filter lets through.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/log_sink.h"
#include "host/window/folder_listing.h"
#include "support/files.h"

namespace {

using testfiles::U8;

// The names are CP932 bytes, so the matcher has to step by whole characters: a trail byte can
// equal a backslash or a letter.
TEST(FolderListing, PatternsMatchWholeCharactersIgnoringAsciiCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } const cases[] = {
        {"x.LVL7_000", "*.lvl7_*", true},
        {"x.lvl7_000", "*.kyl7_*", false},
        {"ab", "a*b", true},
        {"axxbc", "a*b", false},
        {"あ.txt", "?.txt", true},  // one double-byte character is one '?'
        {"ソース", "ソ*", true},    // a trail byte 0x5C is no separator
        {"ヂ", "ア", false},        // 83 61 and 83 41: a trail byte is no letter to fold
        {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(host::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;

    const std::string filter = "StageFile ( *.lvl7_*;*.kyl7_* )|*.lvl7_*;*.kyl7_*";
    EXPECT_EQ(host::FilterPatterns(filter), (std::vector<std::string>{"*.lvl7_*", "*.kyl7_*"}));
    EXPECT_EQ(host::FilterDescription(filter), "StageFile ( *.lvl7_*;*.kyl7_* )");
    EXPECT_TRUE(host::FilterPatterns("").empty());
    // The explicit length 11 (4 + 1 + 5 + 1) keeps both NULs in the string; without it the text
    // would end after "Text". This form separates description and pattern by NUL instead of a bar.
    EXPECT_EQ(host::FilterPatterns(std::string("Text\0*.txt\0", 11)), std::vector<std::string>{"*.txt"});
}

std::vector<std::string> g_logged;
// Collects log lines in a global, as a plain function has nowhere else to keep them.
void Capture(std::string_view line) { g_logged.emplace_back(line); }

TEST(FolderListing, FoldersComeFirstThenTheMatchingFilesEachSorted) {
    for (const char* file : {"b.lvl7_000", "A.LVL7_001", "c.txt"}) testfiles::Write(std::string("f/") + file, "x");
    testfiles::Write("f/" + U8(u8"ステージ.kyl7_217"), "x");
    std::filesystem::create_directories("f/sub");
    std::filesystem::create_directories("f/Zeta");
    const std::string folder = std::filesystem::absolute("f").string();

    std::vector<std::string> names;
    std::vector<bool> folders;
    for (const host::FolderEntry& entry : host::ListFolder(folder, {"*.lvl7_*", "*.kyl7_*"})) {
        names.push_back(entry.name);
        folders.push_back(entry.folder);
    }
    // The order ignores case: by bytes "Zeta" would come before "sub", and c.txt is missing
    // because no pattern matches it.
    EXPECT_EQ(names, (std::vector<std::string>{"..", "sub", "Zeta", "A.LVL7_001", "b.lvl7_000", "ステージ.kyl7_217"}));
    EXPECT_EQ(folders, (std::vector<bool>{true, true, true, false, false, false}));
    // Seven are "..", two folders and four files, c.txt now among them.
    EXPECT_EQ(host::ListFolder(folder, {}).size(), 7u) << "without patterns every file";
    EXPECT_EQ(host::ListFolder("/", {}).front().name == "..", false) << "the root has no parent";

    host::SetLogSink(Capture);
    g_logged.clear();
    EXPECT_TRUE(host::ListFolder(folder + "/missing", {}).empty());
    // Takes the sink away before the check, so that later tests do not log into g_logged.
    host::SetLogSink(nullptr);
    EXPECT_EQ(g_logged.size(), 1u) << "a folder that cannot be read is logged once";
}

}  // namespace
