// The editor's vocabulary of the effects: a name and five rows for every
// kind, the run time first, each default inside its range.
#include <gtest/gtest.h>

#include "flow/effect_vocabulary.h"

namespace {

// Kind 0 is the empty entry and counts towards kinds, so names holds indexes 0 to kinds, the last
// being the closing one, while params stops at kinds - 1. The sizes are asserted before the loop
// because it indexes both tables by kind.
void ExpectTable(const cVector<std::string>& names, const cVector<cVector<cParamLabel>>& params, int kinds) {
    ASSERT_EQ(static_cast<int>(names.size()), kinds + 1) << "the kinds and the closing empty name";
    EXPECT_TRUE(names.front().empty() && names.back().empty());
    ASSERT_EQ(static_cast<int>(params.size()), kinds);
    for (int kind = 0; kind < kinds; ++kind) {
        ASSERT_EQ(static_cast<int>(params[kind].size()), kEffectParamRows) << "kind " << kind;
        if (kind > 0) {
            EXPECT_FALSE(names[kind].empty()) << "kind " << kind;
            EXPECT_EQ(params[kind][0].m_strLabel, "実行時間(1/10s)") << "kind " << kind;
        }
        for (const cParamLabel& row : params[kind]) {
            // A row without a label is one the kind does not use: it still counts towards
            // kEffectParamRows, but its range is not checked.
            if (row.m_strLabel.empty()) continue;
            EXPECT_LE(row.m_nMin, row.m_nDefault) << names[kind] << " " << row.m_strLabel;
            EXPECT_LE(row.m_nDefault, row.m_nMax) << names[kind] << " " << row.m_strLabel;
        }
    }
}

TEST(EffectVocabulary, EveryKindHasItsNameAndFiveRows) {
    ExpectTable(g_CharaEffectNames, g_CharaEffectParams, kCharaEffectKinds);
    ExpectTable(g_ScrEffectNames, g_ScrEffectParams, kScrEffectKinds);
    // The shape checks would pass with two kinds swapped; these fixed entries tie single indexes
    // to their text and limits.
    EXPECT_EQ(g_ScrEffectNames[1], "移動");
    EXPECT_EQ(g_ScrEffectParams[4][3].m_strLabel, "分割数");
    EXPECT_EQ(g_ScrEffectParams[4][3].m_nDefault, 15);
    EXPECT_EQ(g_CharaEffectNames[16], "ぼかし ※画面が16bit色以上でのみ有効");
    EXPECT_EQ(g_CharaEffectParams[13][3].m_nMax, 207);
}

}  // namespace
