// Taking items: by touch in the item judgement (take kinds, one take per
// touch, items without a picture, held items, several at once) and the
// taking itself (sound, picture, the result of the item's commands).
#include <gtest/gtest.h>

#include <string>

#include "data/stage/stage_data.h"
#include "play/judge_support.h"
#include "support/files.h"
#include "support/sound_log.h"

namespace {

using testplay::PlayFixture;

class ItemJudgeTest : public ::testing::Test {
protected:
    ItemJudgeTest() : fixture(testplay::OpenStage(40, 30, 10, 10)) {}
    cPlayScene& scene() { return fixture.Scene(); }
    cPlayer& hero() { return fixture.Hero(); }
    // An item over the player's item box; its take sound is database sound 4
    // (request 20).
    cItem& Item(std::uint8_t takeKind, std::int16_t image = 3) {
        cItemData def;
        def.m_nImage = image;
        def.m_nTakeKind = takeKind;
        def.m_nTakeSound = 4;
        def.m_bTakePicture = 0;
        cItem& item = g_ItemList.emplace_back();
        item.Init(scene().m_nNextItemSerial++, def, 0);
        item.m_bExists = 1;
        Touch(item, true);
        return item;
    }
    // The item is 10 x 10 at the top left corner of the player's item box; moved 100 to the right,
    // it is clear of the box.
    void Touch(cItem& item, bool touching) {
        const RectD& box = hero().m_ItemBox.m_Rect;
        item.m_dX = box.left + (touching ? 0 : 100);
        item.m_dY = box.top;
        item.m_dRight = item.m_dX + 10;
        item.m_dBottom = item.m_dY + 10;
    }
    // Takes are counted by their sound, so a take that plays none would not show here.
    int Taken() const { return sounds.Count(20); }
    PlayFixture fixture;
    SoundLog sounds;
};

// Touching in sub-steps 1 and 2, away in 3, touching again in 4.
TEST_F(ItemJudgeTest, TakeKindsByTouch) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::int16_t image;
        std::int32_t held;
        int taken;
        bool stays;
    } cases[] = {
        {"once", 0, 3, 0, 1, false},         {"once per touch", 1, 3, 0, 2, true},
        {"never", 2, 3, 0, 0, true},         {"a kind from a damaged file", 7, 3, 0, 0, true},
        {"no picture", 0, 0, 0, 0, true},    {"held by a character", 0, 3, 1, 0, true},
    };
    // Kind 0 is taken in sub-step 1 and erased. Kind 1 stays: it is taken in 1, passed over in 2
    // while the touch lasts, and taken again in 4 because being away in 3 ended the touch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.numbers.clear();
        cItem& item = Item(c.kind, c.image);
        item.m_bHeld = c.held;
        for (std::int32_t step = 1; step <= 4; ++step) {
            // The judgement erases a taken item of kind 0, which leaves the reference above
            // dangling, so the item is reached through the list.
            if (!g_ItemList.empty()) Touch(g_ItemList.front(), step != 3);
            ASSERT_EQ(scene().ItemJudge(hero()), 0);
        }
        EXPECT_EQ(Taken(), c.taken);
        EXPECT_EQ(g_ItemList.size(), c.stays ? 1u : 0u);
        g_ItemList.clear();
        // The player remembers what it touches; without this, a touch from one case could carry
        // over to the next.
        hero().m_TouchedItems.clear();
    }
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("take kind 7"), std::string::npos) << log;
    // Kind 7 was touched in three sub-steps; the first and the last find agree only when the text
    // occurs once.
    EXPECT_EQ(log.find("take kind 7"), log.rfind("take kind 7")) << "logged once";
}

// Both items lie on the same spot, so erasing the first must not end the walk over the list.
TEST_F(ItemJudgeTest, TwoItemsTouchedInOneSubStepAreBothTaken) {
    Item(0);
    Item(0);
    ASSERT_EQ(scene().ItemJudge(hero()), 0);
    EXPECT_EQ(Taken(), 2);
    EXPECT_TRUE(g_ItemList.empty());
}

TEST_F(ItemJudgeTest, AnItemWhoseCommandsKillThePlayerEndsTheJudgement) {
    cItem& first = Item(0);
    // One default command is enough: the HP is looked at after a command, and it is already 0 by
    // then.
    first.m_Def.m_CommandList.resize(1);
    Item(0);
    hero().m_nHP = 0;
    EXPECT_EQ(scene().ItemJudge(hero()), 2);
    EXPECT_EQ(Taken(), 1);
    EXPECT_EQ(g_ItemList.size(), 1u) << "the first taken and gone, the second left";
}

TEST_F(ItemJudgeTest, TakingShowsThePictureAndPlaysTheSound) {
    cItem& item = Item(1);
    item.m_Def.m_bTakePicture = 1;
    // TakeItem leaves the item in the list, so the reference can still be used below; erasing is
    // left to ItemJudge.
    EXPECT_EQ(scene().TakeItem(&item, hero()), 0);
    EXPECT_EQ(Taken(), 1);
    ASSERT_EQ(scene().m_Popups.size(), 1u);
    EXPECT_EQ(scene().m_Popups.front().m_nKind, 2);
    // Nothing, or an item not in play, gives nothing.
    item.m_bExists = 0;
    EXPECT_EQ(scene().TakeItem(&item, hero()), 0);
    EXPECT_EQ(scene().TakeItem(nullptr, hero()), 0);
    EXPECT_EQ(Taken(), 1);
}

}  // namespace
