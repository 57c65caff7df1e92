// The code language's own pieces beside the reference comparison: the
// refusal's log line, the worker, the result, and the string functions.
#include <gtest/gtest.h>

#include "app/save_data.h"
#include "data/flow/flow.h"
#include "flow/code_language.h"
#include "host/cp932.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

class Code : public ::testing::Test {
protected:
    void SetUp() override { g_PlayData.Clear(); }
    testplay::PlayFixture fixture;
    cChara& chara = fixture.AddChara(testplay::CharaDef(), 3, 0);
};

TEST_F(Code, ARefusalLogsTheHeadOfTheTextCutOnACharacterBoundary) {
    // 13 bytes, then double-byte characters: the 200th byte is a lead byte.
    std::string tail;
    for (int i = 0; i < 150; ++i) tail += "\x82\xA0";
    const std::string code = "C1 = C2 = 3  " + tail;
    EXPECT_EQ(ExecCode(code, chara), 0);
    EXPECT_EQ(g_bCodeError, 1);
    const std::string head = code.substr(0, 199);
    EXPECT_EQ(testfiles::Read("Report_Game.txt"),
              "Code \"" + host::Cp932ToUtf8Lossy(head) + "\": an assignment to a constant; the code stops\n");
}

TEST_F(Code, TheWorkerRunsTheCommandsText) {
    cEdCommand command;
    command.m_nType = 36;
    command.m_strText = "C7 = 6 * 7";
    // As an item command the stage goes on, whatever the code did.
    EXPECT_EQ(DoExecCode(chara, command), 0);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 7), 42);
    EXPECT_EQ(g_bCodeError, 0);
    command.m_strText = "C7 = 1 / 0";
    EXPECT_EQ(DoExecCode(chara, command), 0);
    EXPECT_EQ(g_bCodeError, 1);
    command.m_strText = "C7 = 1";
    DoExecCode(chara, command);
    EXPECT_EQ(g_bCodeError, 0) << "each run starts clear";
    EXPECT_EQ(ExecCode("C7 = 2", chara), 1);
    EXPECT_EQ(ExecCode("C7 = (2", chara), 0);
}

TEST_F(Code, TimeReadsTheTimerAsItIsEvenWhenStopped) {
    fixture.Scene().m_nTimer = 120;
    fixture.Scene().m_bTimerStopped = 1;
    EXPECT_EQ(ExecCode("C1 = time", chara), 1);
    EXPECT_EQ(VecAt(g_PlayData.m_CommonVars, 1), 120);
}

TEST(CodeStrings, MidAndFixLength) {
    struct Row {
        std::int32_t start, count;
        const char* expected;
    } rows[] = {{0, 3, "abc"}, {2, 2, "cd"}, {-2, 4, "ab"}, {-5, 3, ""}, {4, 10, "ef"}, {6, 1, ""}, {9, 1, ""},
                {1, 0, ""},    {1, -1, ""}};
    for (const Row& row : rows) EXPECT_EQ(StrMid("abcdef", row.start, row.count), row.expected) << row.start;

    std::string text = "abcdef";
    text[3] = '\0';
    EXPECT_EQ(StrFixLength(text), 3u);
    EXPECT_EQ(text, "abc");
}

}  // namespace
