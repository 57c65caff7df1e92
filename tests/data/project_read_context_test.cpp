// The project's reading context answers from the loaded databases and the
// system data.
#include "data/project_read_context.h"

#include <gtest/gtest.h>

#include "data/database/database.h"
#include "data/system/system_data.h"

namespace {

// Fills the global database with known sizes and checks that the shared context reports them, then
// the test-flow rule and the palette source. All of this is process-wide state, so the test puts
// back what it changes for the tests that follow.
TEST(ProjectReadContext, AnswersFromTheDatabasesAndTheSystemData) {
    g_Database.SetDefault();
    g_Database.m_Animes.resize(5);
    g_Database.m_Bgms.resize(7);
    g_Database.m_SwordTypes.resize(3);
    g_Database.m_SwordTypes[2].m_Frames.resize(4);
    g_Database.m_SwordTypes[2].m_Frames[3].m_nTime = 9;
    const cProjectReadContext& context = g_ProjectReadContext;
    // AnimeSet and Picture were not resized above, so their counts of 1 and 2 come from
    // SetDefault.
    EXPECT_EQ(context.DatabaseCount(DbList::AnimeSet), 1u);
    EXPECT_EQ(context.DatabaseCount(DbList::Anime), 5u);
    EXPECT_EQ(context.DatabaseCount(DbList::Picture), 2u);
    EXPECT_EQ(context.DatabaseCount(DbList::Bgm), 7u);
    EXPECT_EQ(context.SwordFrameCount(2), 4u);
    EXPECT_EQ(context.SwordFrameTime(2, 3), 9);
    EXPECT_EQ(context.SwordFrameTime(0, 0), 1);
    // Type 3 is one past the three sword types and frame 4 one past the four frames: both answer 0
    // instead of failing.
    EXPECT_EQ(context.SwordFrameCount(3), 0u);
    EXPECT_EQ(context.SwordFrameTime(2, 4), 0);
    EXPECT_EQ(context.PaletteCount(PaletteKind::Common, PaletteList::Blocks), 0u);

    // Test flows stay when the editor started the game or the system data
    // keeps them.
    const std::int32_t keep = g_SystemData.m_bKeepTestFlows;
    for (const bool editor : {false, true}) {
        for (const std::int32_t keeps : {0, 1}) {
            g_SystemData.m_bKeepTestFlows = keeps;
            InstallProjectReadContext(editor);
            EXPECT_EQ(&ReadContext(), &context);
            // Of the four combinations, only editor false with keeps 0 drops the flows.
            EXPECT_EQ(ReadContext().DropTestFlows(), !editor && keeps == 0) << editor << keeps;
        }
    }
    SetReadContext(nullptr);
    g_SystemData.m_bKeepTestFlows = keep;
    g_Database.SetDefault();

    // Palettes come from the context that holds them.
    cFixedReadContext palettes;
    palettes.SetPaletteCount(PaletteKind::Stage, PaletteList::Items, 6);
    g_ProjectReadContext.m_pPalettes = &palettes;
    EXPECT_EQ(context.PaletteCount(PaletteKind::Stage, PaletteList::Items), 6u);
    // The context holds a bare pointer to a local, which must be cleared before that local goes
    // out of scope.
    g_ProjectReadContext.m_pPalettes = nullptr;
}

}  // namespace
