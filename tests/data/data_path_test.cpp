/*
 * Checks the fixed path tables and CreateDefaultData, which fills a "data" folder from "default"
 * once the user agrees. The DefaultData tests build small folder trees, call the function with
 * Question::Ask as its callback, and compare the return value, the recorded question and the files
 * left on disk. The paths are relative, so what the working folder holds when a test starts
 * decides its outcome.
 */
#include "data/data_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/record_fixture.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

TEST(DataPath, TablesHoldTheProjectPathsAndTheirDefaultTwins) {
    ASSERT_EQ(g_DataPath.size(), static_cast<std::size_t>(kDataPathCount));
    EXPECT_EQ(g_FileKind, (std::vector<std::string>{"ghue7", "lvl7", "hue7", "rkg"}));
    EXPECT_EQ(VecAt(g_DataPath, 0), "data\\");
    EXPECT_EQ(VecAt(g_DataPath, 1), "default\\");
    // Entries 5 to 36 go in pairs: a project file and its twin in "default\".
    for (std::int32_t i = 5; i <= 35; i += 2) {
        // "data\" is five characters long, so substr(5) leaves the part both twins share: entry 7,
        // "data\CommonPalette.ghue7", needs "default\CommonPalette.ghue7" at entry 8. The last
        // pass, i = 35, checks entry 36.
        const std::string& data = VecAt(g_DataPath, i);
        ASSERT_EQ(data.rfind("data\\", 0), 0u) << i;
        EXPECT_EQ(VecAt(g_DataPath, i + 1), "default\\" + data.substr(5)) << i;
    }
    // The entries that the game itself reads or writes.
    const std::pair<std::int32_t, const char*> used[] = {
        {7, "data\\CommonPalette.ghue7"}, {13, "data\\WorldMap.dat"},
        {15, "data\\database\\AnimeSet.dat"}, {33, "data\\database\\Bgm.dat"},
        {35, "data\\System.dat"}, {37, "data\\lvl7\\c"},
        {38, "user_data\\story\\"}, {39, "user_data\\challenge\\"},
        {40, "user_data\\free\\"}, {41, "user_data\\story\\Story"},
        {42, "user_data\\challenge\\Challenge.dat"}, {43, "user_data\\Option.dat"},
        {44, "user_data\\"}, {45, "user_data\\KeyConfig.dat"},
    };
    for (const auto& [index, path] : used) EXPECT_EQ(VecAt(g_DataPath, index), path) << index;
}

// The question of CreateDefaultData, answered and recorded by the test.
struct Question {
    // The callback is a plain function without a context argument, so its answer and its record
    // live in statics. They outlast a test, which is why SetUp resets the count and the answer.
    static inline int asked = 0;
    static inline std::int32_t answer = IDYES;
    static inline std::string text, caption;
    static inline UINT type = 0;
    static std::int32_t Ask(std::string_view t, std::string_view c, UINT ty) {
        ++asked;
        text = t;
        caption = c;
        type = ty;
        return answer;
    }
};

class DefaultData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        Question::asked = 0;
        Question::answer = IDYES;
    }
    // A file at the top, two in subfolders and one empty folder, so a copy that skips nested files
    // or empty folders is noticed.
    static void MakeDefault() {
        testfiles::Write("default/System.dat", "system");
        testfiles::Write("default/database/Bgm.dat", "bgm");
        testfiles::Write("default/lvl7/x.lvl7_000", "stage");
        fs::create_directories("default/empty");
    }
};

TEST_F(DefaultData, ExistingDataIsKeptWithoutAQuestion) {
    testfiles::Write("data/System.dat", "mine");
    // The result is 1 when a data folder is there, whether or not a default folder stands beside
    // it.
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 1);
    MakeDefault();
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 1);
    EXPECT_EQ(Question::asked, 0);
    EXPECT_EQ(testfiles::Read("data/System.dat"), "mine");
}

TEST_F(DefaultData, WithoutDefaultNothingIsAsked) {
    // A missing default folder is found out before the question, since there would be nothing to
    // copy.
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 0);
    EXPECT_EQ(Question::asked, 0);
    EXPECT_FALSE(testfiles::Exists("data"));
}

TEST_F(DefaultData, AcceptingCopiesTheWholeFolder) {
    MakeDefault();
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 1);
    EXPECT_EQ(Question::asked, 1);
    EXPECT_EQ(Question::text, "データが存在しません！デフォルトデータを作成しますか？\n");
    EXPECT_EQ(Question::caption, "デフォルトデータ作成の確認");
    EXPECT_EQ(Question::type, MB_YESNO);
    EXPECT_EQ(testfiles::Read("data/System.dat"), "system");
    EXPECT_EQ(testfiles::Read("data/database/Bgm.dat"), "bgm");
    EXPECT_EQ(testfiles::Read("data/lvl7/x.lvl7_000"), "stage");
    EXPECT_TRUE(fs::is_directory("data/empty"));
}

TEST_F(DefaultData, DecliningMakesNothing) {
    MakeDefault();
    Question::answer = IDNO;
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 0);
    EXPECT_EQ(Question::asked, 1);
    EXPECT_FALSE(testfiles::Exists("data"));
}

TEST_F(DefaultData, AFailedCopyLeavesNoData) {
    MakeDefault();
    // The only default file above the limit of 1,000 bytes; the others hold 3 to 6 bytes and can
    // be copied, yet they too must be gone after the failure.
    testfiles::Write("default/zz_big.dat", std::string(4096, 'x'));
    {
        // Every file of the copy past 1,000 bytes fails, as on a full disk.
        recordtest::FileSizeLimit limit(1000);
        EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 0);
    }
    EXPECT_FALSE(testfiles::Exists("data"));
    EXPECT_EQ(testfiles::Read("default/zz_big.dat").size(), 4096u);
}

TEST_F(DefaultData, ADataFileIsReportedAndKept) {
    MakeDefault();
    testfiles::Write("data", "the player's own file");
    EXPECT_EQ(CreateDefaultData(nullptr, &Question::Ask), 0);
    EXPECT_EQ(Question::asked, 0);
    EXPECT_EQ(testfiles::Read("data"), "the player's own file");
    // The reason for the refusal goes to the log that SetUp opened, not to the user.
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("no folder"), std::string::npos);
}

}  // namespace
