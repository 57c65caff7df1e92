// The project database: its defaults, the load order and its stop, and the
// runtime tables built from it.
#include "data/database/database.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "data/database/runtime_tables.h"
#include "platform/base/log.h"
#include "support/files.h"

namespace {

// Tests share the one g_Database, so the fixture puts it back to its defaults on both sides of a
// test. A test that loads files or assigns lists of its own then leaves nothing for the next one
// to find.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, which matters because several tests read this
        // log back to see what was reported.
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        g_bStripCR = 1;
        g_Database.SetDefault();
    }
    // GoogleTest runs this even after a failed ASSERT in the body, so an aborted test still gives
    // back the default lists.
    void TearDown() override {
        g_Database.SetDefault();
        g_bStripCR = 0;
    }

    // In C++20 a u8 literal has the type char8_t, which does not convert to std::string. Reading
    // the same bytes through a char pointer is allowed and changes none of them.
    static std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
};

TEST_F(DatabaseTest, DefaultsAreTheClassDefaults) {
    // A freshly constructed object is checked, not g_Database, so the constructor must give these
    // values without a call to SetDefault.
    const cDatabase db;
    EXPECT_EQ(db.m_AnimeSets.size(), 1u);
    EXPECT_EQ(db.m_Animes.size(), 2u);
    EXPECT_EQ(db.m_BmpCharaExcs.size(), 2u);
    EXPECT_EQ(db.m_SwordTypes.size(), 1u);
    EXPECT_EQ(db.m_Effects.size(), 2u);
    EXPECT_EQ(db.m_CharaEffects.size(), 2u);
    EXPECT_EQ(db.m_ScrEffects.size(), 2u);
    EXPECT_EQ(db.m_Pictures.size(), 2u);
    EXPECT_EQ(db.m_Sounds.size(), 2u);
    EXPECT_EQ(db.m_Bgms.size(), 2u);
    EXPECT_TRUE(db.m_CharaEffectsRev.empty() && db.m_ScrEffectsRev.empty());
    EXPECT_EQ(db.m_Animes[0].m_strName, "なし");
    EXPECT_EQ(db.m_Animes[1].m_strName, "アクションA");

    const cAnimeSetData& set = db.m_AnimeSets[0];
    EXPECT_EQ(set.m_nPatternOffset1, 4);
    EXPECT_EQ(set.m_nPatternOffset2, 8);
    EXPECT_EQ(set.m_nPatternOffset3, 0);
    ASSERT_EQ(set.m_Animes.size(), 4u);
    EXPECT_EQ(set.m_Animes[3].m_strName, "飛行移動");
    ASSERT_EQ(set.m_Animes[0].m_Frames.size(), 1u);
    const cAnimeFrameData& frame = set.m_Animes[0].m_Frames[0];
    // Three members are packed into one decimal number: pattern 0, time 1 and flag 0 give 0 * 100
    // + 1 * 10 + 0 = 10.
    EXPECT_EQ(frame.m_nPattern * 100 + frame.m_nTime * 10 + frame.m_bNoInterrupt, 10);
    EXPECT_EQ(set.m_Animes[0].m_bAnimeFlag, 1);

    ASSERT_EQ(db.m_SwordTypes[0].m_Frames.size(), 1u);
    EXPECT_EQ(db.m_SwordTypes[0].m_Frames[0].m_nTime, 1);
    EXPECT_EQ(db.m_SwordTypes[0].m_Frames[0].m_bMirrorStepX, 0);
    EXPECT_EQ(db.m_Effects[1].m_nWidth, 32);
    EXPECT_TRUE(db.m_Effects[1].m_Frames.empty());
    EXPECT_EQ(db.m_BmpCharaExcs[1].m_nCellBlocks, 2);
    EXPECT_EQ(db.m_CharaEffects[0].m_nType, 1);
    EXPECT_EQ(db.m_ScrEffects[1].m_nType, 1);
}

// The ten files, each list of three entries named by its file, so that what
// was read is plain.
void WriteDatabaseFiles() {
    // The list is taken by value, so resizing and renaming leave the caller's list alone. Three
    // entries differ from the default counts of one and two, so a size of 3 after loading can come
    // from the file alone.
    const auto save = [](const char* path, auto list) {
        list.resize(3);
        for (auto& entry : list) entry.m_strName = path;
        cRecordWriter out(path);
        WriteRecordList(out, list);
        testfiles::Write(std::string("data/database/") + path, std::string(out.Bytes().begin(), out.Bytes().end()));
    };
    const cDatabase db;
    save("AnimeSet.dat", db.m_AnimeSets);
    save("Anime.dat", db.m_Animes);
    save("Bmp_CharaExc.dat", db.m_BmpCharaExcs);
    save("SwordType.dat", db.m_SwordTypes);
    save("Effect.dat", db.m_Effects);
    auto charaEffects = db.m_CharaEffects;
    charaEffects.resize(3);
    // A kind of 7 is neither the default of 1 nor the 0 that loading puts in entry 0, so the three
    // sources can be told apart. It must be set before save, which writes a copy.
    for (auto& effect : charaEffects) effect.m_nType = 7;
    save("CharaEffect.dat", charaEffects);
    auto scrEffects = db.m_ScrEffects;
    scrEffects.resize(3);
    for (auto& effect : scrEffects) effect.m_nType = 7;
    save("ScrEffect.dat", scrEffects);
    save("Picture.dat", db.m_Pictures);
    save("Sound.dat", db.m_Sounds);
    save("Bgm.dat", db.m_Bgms);
}

TEST_F(DatabaseTest, LoadReadsTheTenFilesAndClearsTheKindOfEffectZero) {
    WriteDatabaseFiles();
    ASSERT_TRUE(g_Database.Load());
    EXPECT_EQ(g_Database.m_AnimeSets.size(), 3u);
    EXPECT_EQ(g_Database.m_Animes[2].m_strName, "Anime.dat");
    EXPECT_EQ(g_Database.m_SwordTypes[1].m_strName, "SwordType.dat");
    EXPECT_EQ(g_Database.m_Bgms[2].m_strName, "Bgm.dat");
    // The file holds 7 here as well, so the 0 is put in by Load after reading. The later entries
    // still show the 7 of the file.
    EXPECT_EQ(g_Database.m_CharaEffects[0].m_nType, 0);
    EXPECT_EQ(g_Database.m_ScrEffects[0].m_nType, 0);
    EXPECT_EQ(g_Database.m_CharaEffects[1].m_nType, 7);
    EXPECT_EQ(g_Database.m_ScrEffects[2].m_nType, 7);
}

TEST_F(DatabaseTest, LoadStopsAtTheFirstMissingFile) {
    WriteDatabaseFiles();
    std::filesystem::remove("data/database/SwordType.dat");
    EXPECT_FALSE(g_Database.Load());
    // The lists before it are loaded; it and every later one keep the defaults.
    EXPECT_EQ(g_Database.m_AnimeSets.size(), 3u);
    EXPECT_EQ(g_Database.m_Animes.size(), 3u);
    EXPECT_EQ(g_Database.m_BmpCharaExcs.size(), 3u);
    EXPECT_EQ(g_Database.m_SwordTypes.size(), 1u);
    EXPECT_EQ(g_Database.m_Effects.size(), 2u);
    EXPECT_EQ(g_Database.m_Bgms.size(), 2u);
    // The default kind of 1 is still there, so a load that stops early does not reach the clearing
    // of entry 0 either.
    EXPECT_EQ(g_Database.m_CharaEffects[0].m_nType, 1);
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find(Utf8(u8"data\\database\\SwordType.dat のロードに失敗！")), std::string::npos) << log;
    // This name is also the tail of CharaEffect.dat and ScrEffect.dat, so one search shows that
    // none of the three was reported.
    EXPECT_EQ(log.find("Effect.dat"), std::string::npos) << log;
}

TEST_F(DatabaseTest, AnEmptyEffectListMeetsTheCheckedAccess) {
    WriteDatabaseFiles();
    // The first four bytes are 217 in little-endian order, the second four a count of 0. The
    // length is given because the zero bytes would otherwise end the string after its first
    // character.
    testfiles::Write("data/database/ScrEffect.dat", std::string("\xd9\0\0\0\0\0\0\0", 8));
    // Clearing the kind of entry 0 finds no entry here. The checked access logs the index and the
    // load still succeeds.
    EXPECT_TRUE(g_Database.Load());
    EXPECT_TRUE(g_Database.m_ScrEffects.empty());
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V[0] ( 0 ,"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Step tables

cAnimeData Anime(std::vector<std::array<std::int32_t, 3>> frames) {
    cAnimeData anime;
    // The frames are cleared so that the animation holds exactly those given, even when a new
    // record starts with a frame of its own.
    anime.m_Frames.clear();
    for (const auto& f : frames) anime.m_Frames.emplace_back(f[0], f[1], f[2]);
    return anime;
}

cEffectData Effect(std::vector<std::array<std::int32_t, 2>> frames) {
    cEffectData effect;
    for (const auto& f : frames) effect.m_Frames.emplace_back(f[0], f[1]);
    return effect;
}

TEST_F(DatabaseTest, AnimationStepTables) {
    // Entry 0 is special: its frames get time 0 and flag 1, and its end mark is -2. In the others
    // the time is multiplied by 6, the flag is kept and the end mark is -4, so {3, 2, 0} becomes
    // {3, 12, 0}. The last time, 0x40000000 * 6 = 0x180000000, keeps its low 32 bits, 0x80000000,
    // which is INT_MIN.
    g_Database.m_Animes = {Anime({{7, 5, 0}, {8, 5, 0}}), Anime({{3, 2, 0}, {4, 1, 1}, {5, 1, 0}}), Anime({}),
                           Anime({{1, -1, 0}, {2, 0x40000000, 0}})};
    // The nine entries present at the start must be gone afterwards: the build replaces the table
    // and does not add to it.
    cVector<AnimSteps> out(9);
    BuildAnimeTables(out);
    const cVector<AnimSteps> expected = {
        {{7, 0, 1}, {8, 0, 1}, {-2, 0, 1}},
        {{3, 12, 0}, {4, 6, 1}, {5, 6, 1}, {-4, 0, 0}},
        {{-4, 0, 0}},
        // Times from a file are any 32-bit value; the product wraps.
        {{1, -6, 0}, {2, INT_MIN, 0}, {-4, 0, 0}},
    };
    EXPECT_EQ(out, expected);

    // With no frames, entry 0 still gets its own end mark, and the table shrinks from four entries
    // to one.
    g_Database.m_Animes = {Anime({})};
    BuildAnimeTables(out);
    EXPECT_EQ(out, (cVector<AnimSteps>{{{-2, 0, 1}}}));
}

TEST_F(DatabaseTest, EffectStepTablesHaveNoInterruptFlags) {
    // An effect frame has just two values, so the third number of a step is 0 outside entry 0,
    // which follows the same special rule as in the animations. Times are again multiplied by 6: 3
    // gives 18 and 5 gives 30.
    g_Database.m_Effects = {Effect({{1, 3}}), Effect({{2, 3}, {4, 5}}), Effect({})};
    cVector<AnimSteps> out;
    BuildEffectTables(out);
    const cVector<AnimSteps> expected = {
        {{1, 0, 1}, {-2, 0, 1}},
        {{2, 18, 0}, {4, 30, 0}, {-4, 0, 0}},
        {{-4, 0, 0}},
    };
    EXPECT_EQ(out, expected);
}

// ---------------------------------------------------------------------------
// Prepared rows

template <class T>
T EffectRecord(std::int32_t type, std::array<std::int32_t, 5> params) {
    // Works for both effect records, as they share the names m_nType and m_Params. The first
    // parameter is the time T in the kinds that use one.
    T record;
    record.m_nType = type;
    for (int i = 0; i < 5; ++i) record.m_Params[i] = params[i];
    return record;
}

TEST_F(DatabaseTest, ScreenEffectRowsNormalAndReversed) {
    const auto scr = EffectRecord<cScrEffectData>;
    g_Database.m_ScrEffects = {
        scr(0, {10, 1, 2, 3, 4}),
        scr(1, {10, 0, 0, 640, 0}),        // move: counts time, starts at the start position
        scr(2, {10, 4, 4, 0, 0}),          // shake: counts time, nothing to swap
        scr(9, {10, 0, 1440, 0, 0}),       // rotation: interpolates
        scr(6, {0, 0, 640, 15, 0}),        // wave, T 0 taken as 1
        scr(14, {10, 1, 2, 3, 4}),         // no such kind
        scr(12, {INT_MAX, 1500, 5, 3, 4}), // lens: T x 6 beyond 32 bits
        scr(4, {1, INT_MIN, INT_MAX, 7, 0}),
    };
    // The reversed list and both row tables are derived from m_ScrEffects, so the list must be
    // filled before this call.
    BuildRuntimeTables();
    cVector<cScrEffectData>& n = g_Database.m_ScrEffects;
    cVector<cScrEffectData>& r = g_Database.m_ScrEffectsRev;
    ASSERT_EQ(r.size(), n.size());
    const double sixth = 1.0 / 6.0;
    // Rows hold the addresses of their records, so a list that is resized needs its rows built
    // again. For the interpolating kinds the third value is the start and the fourth the step, the
    // distance divided by T * 6: the rotation covers 1440 in 10 * 6 = 60 steps, 24 a step. The
    // last distance, INT_MIN to INT_MAX, is 4294967295 and needs more than 32 bits.
    const cVector<ScrEffectRow> normal = {
        {0, &n[0], 0, 0, 0, 0},
        {1, &n[1], 0, sixth, 0, 0},
        {2, &n[2], 0, sixth, 0, 0},
        {3, &n[3], 0, 1440.0 / 60.0, 0, 0},
        {4, &n[4], 0, 640.0 / 6.0, 0, 0},
        {5, &n[5], 0, 0, 0, 0},
        {6, &n[6], 1500, 1495.0 / (2147483647.0 * 6.0), 0, 0},
        {7, &n[7], INT_MIN, 4294967295.0 / 6.0, 0, 0},
    };
    // Reversed rows start at the other end but keep the same positive step: the rotation starts at
    // 1440, still with 24. The move has its start position in the last two values, now 640 and 0.
    const cVector<ScrEffectRow> reversed = {
        {0, &r[0], 0, 0, 0, 0},
        {1, &r[1], 0, sixth, 640, 0},
        {2, &r[2], 0, sixth, 0, 0},
        {3, &r[3], 1440, 1440.0 / 60.0, 0, 0},
        {4, &r[4], 640, 640.0 / 6.0, 0, 0},
        {5, &r[5], 0, 0, 0, 0},
        {6, &r[6], 5, 1495.0 / (2147483647.0 * 6.0), 0, 0},
        {7, &r[7], INT_MAX, 4294967295.0 / 6.0, 0, 0},
    };
    EXPECT_EQ(g_ScrEffectRows, normal);
    EXPECT_EQ(g_ScrEffectRowsRev, reversed);

    // The swap is made in the reversed copy alone.
    const auto params = [](const cScrEffectData& e) {
        return std::vector<std::int32_t>(std::begin(e.m_Params), std::end(e.m_Params));
    };
    EXPECT_EQ(params(n[1]), (std::vector<std::int32_t>{10, 0, 0, 640, 0}));
    // A move swaps two pairs, parameters 1 and 2 with 3 and 4, whereas the rotation and the lens
    // below swap parameter 1 with 2.
    EXPECT_EQ(params(r[1]), (std::vector<std::int32_t>{10, 640, 0, 0, 0}));
    EXPECT_EQ(params(r[2]), params(n[2]));
    EXPECT_EQ(params(r[3]), (std::vector<std::int32_t>{10, 1440, 0, 0, 0}));
    // The values 1 and 2 differ, so a swap made for an unknown kind would show here.
    EXPECT_EQ(params(r[5]), params(n[5]));
    EXPECT_EQ(params(r[6]), (std::vector<std::int32_t>{INT_MAX, 5, 1500, 3, 4}));
}

TEST_F(DatabaseTest, CharacterEffectRowsNormalAndReversed) {
    const auto chara = EffectRecord<cCharaEffectData>;
    g_Database.m_CharaEffects = {
        chara(6, {0, 2, 0, 0, 0}),    // blink, T 0 taken as 1
        chara(14, {50, 9999, 0, 0, 0}),
        chara(1, {10, 0, 32, 0, 0}),
        chara(4, {5, 0, 32, 4, 0}),
        chara(17, {10, 1, 2, 3, 4}),  // no such kind
        chara(13, {2, 1, 4, 16, 0}),  // colour change: the colour stays
    };
    BuildRuntimeTables();
    cVector<cCharaEffectData>& n = g_Database.m_CharaEffects;
    cVector<cCharaEffectData>& r = g_Database.m_CharaEffectsRev;
    const double sixth = 1.0 / 6.0;
    // After the record come the two ends, the current value and the step. Kinds that count time
    // run from 0 to T by 1/6, so the second row ends at 50 and ignores the 9999. The colour change
    // goes from 1 to 4 in 2 * 6 = 12 steps of 0.25.
    const cVector<CharaEffectRow> normal = {
        {0, &n[0], 0, 1, 0, sixth, 0, 0},
        {1, &n[1], 0, 50, 0, sixth, 0, 0},
        {2, &n[2], 0, 32, 0, 32.0 / 60.0, 0, 0},
        {3, &n[3], 0, 32, 0, 32.0 / 30.0, 0, 0},
        {4, &n[4], 0, 0, 0, 0, 0, 0},
        {5, &n[5], 1, 4, 1, 3.0 / 12.0, 0, 0},
    };
    // Interpolating kinds exchange their ends and start from the new first one, 32 or 4. The first
    // two rows count time and so are the same in both directions.
    const cVector<CharaEffectRow> reversed = {
        {0, &r[0], 0, 1, 0, sixth, 0, 0},
        {1, &r[1], 0, 50, 0, sixth, 0, 0},
        {2, &r[2], 32, 0, 32, 32.0 / 60.0, 0, 0},
        {3, &r[3], 32, 0, 32, 32.0 / 30.0, 0, 0},
        {4, &r[4], 0, 0, 0, 0, 0, 0},
        {5, &r[5], 4, 1, 4, 3.0 / 12.0, 0, 0},
    };
    EXPECT_EQ(g_CharaEffectRows, normal);
    EXPECT_EQ(g_CharaEffectRowsRev, reversed);
    EXPECT_EQ(r[5].m_Params[3], 16);
    EXPECT_EQ(n[2].m_Params[1], 0);

    // Checked access to the rows.
    EXPECT_EQ(&CharaEffectRowAt(g_CharaEffectRows, 3), &g_CharaEffectRows[3]);
    // Six rows end at index 5, so 6 is the first index out of range. It yields row 0 and a line in
    // the log; comparing addresses shows that the row itself is returned, not a copy.
    EXPECT_EQ(&CharaEffectRowAt(g_CharaEffectRows, 6), &g_CharaEffectRows[0]);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V[6] ( 6 ,"), std::string::npos);
}

}  // namespace
