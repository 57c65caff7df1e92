/*
 * Builds, reads, upgrades and writes the game-wide settings. Read takes the fixed fields in the
 * layout of the file's version, then the lists one after another, lets Upgrade bring older content
 * to the present numbering, and ends with Validate. Write validates first and then stores the
 * current layout with the lists in the same order. A new field or list therefore needs matching
 * changes in DeclareFields or in both Read and Write, a default, and a step in Upgrade.
 */
#include "data/system/system_data.h"

#include <cstring>

#include "data/database/database.h"

namespace {

// A list in the file is rebuilt from zeroed elements, not from the defaults
// of the menus and the status bar.
template <class T>
void ReadZeroedList(cRecordReader& in, cVector<T>& list) {
    T prototype;
    prototype.Clear();
    ReadRecordList(in, list, prototype);
}

// The record-list form of InsertString: the entry at index moves up with
// everything after it, the last one is dropped.
template <class T>
void InsertEntry(cVector<T>& list, std::int32_t index, const T& entry) {
    // An index outside the list moves nothing, and the store is left to VecAt.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        VecAt(list, index) = entry;
        return;
    }
    // Runs from the end down, so each entry is copied before it is overwritten: A, B, C, D with X
    // put in at 1 becomes A, X, B, C. The size stays, so a caller that must not lose the last
    // entry resizes first.
    for (std::size_t i = list.size() - 1; i > static_cast<std::size_t>(index); --i) list[i] = list[i - 1];
    list[static_cast<std::size_t>(index)] = entry;
}

void InsertText(cVector<std::string>& texts, std::int32_t index, const char* text) {
    // After the shift the old text stands at both index and index + 1; the store below replaces
    // the first of them.
    InsertString(texts, index);
    VecAt(texts, index) = text;
}

void InsertByte(cVector<std::uint8_t>& bytes, std::int32_t index, std::uint8_t value) {
    ShiftBytesRight(bytes, index);
    VecAt(bytes, index) = value;
}

// The next word of the file, without reading it; 0 when fewer than four
// bytes are left, as a read would give.
std::uint32_t PeekWord(const cRecordReader& in) {
    // Copied byte by byte because the read offset need not be aligned for a word.
    std::uint32_t word = 0;
    if (in.Left() >= 4) std::memcpy(&word, in.Bytes().data() + in.Offset(), 4);
    return word;
}

cModeChoiceData RankingKinds(std::int32_t enabled) {
    cModeChoiceData kinds;
    kinds.m_bEnabled = enabled;
    kinds.m_Choices.assign(5, enabled != 0 ? 1 : 0);
    return kinds;
}

// The position of a text is its meaning to the callers, and Upgrade inserts by position too. Its
// steps must bring an old list to this order, for instance the auto-save texts at 14 to 16 and the
// remaining HP and SP at 8 and 9.
const char* const kDefaultTexts[28] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア",
    "スコア", "残り時間", "クリア時間", "残りHP", "残りSP",
    "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる",
    "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る", "やっぱりやめる", "しゅうりょう", "つづける", "リトライ",
    "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え", "スペースキーでタイトルへ戻る",
    "スペースキーで終了", "F3キーでランキングへ登録",
};

}  // namespace

void InsertString(cVector<std::string>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    for (std::size_t i = list.size() - 1; i > static_cast<std::size_t>(index); --i) list[i] = list[i - 1];
}

cSystemData::cSystemData() {
    DeclareFields(g_nDataVersion);
    SetDefault();
}

// Starts from a cleared record, then fills in fields and lists. These are the values of new data;
// Upgrade deliberately has its own, such as m_bExtraLife 1 where this sets 0.
void cSystemData::SetDefault() {
    Clear();
    m_CarryOver.assign(25, 0);
    // Nine of the 25 values carry over by default; the others stay 0.
    for (const std::int32_t k : {0, 1, 13, 14, 16, 17, 19, 20, 21}) VecAt(m_CarryOver, k) = 1;
    m_bExtraLife = 0;
    m_nExtraLifeScore = 100;
    m_bPauseHidesField = 1;
    m_bMenuFontGlyphs = 0;
    m_nFontFace = kDefaultFontFace;
    m_bMenuFontCentred = 0;
    m_bReplay = 1;
    m_bKeepTestFlows = 0;
    m_StatusItems = {cStatusItemData(1, 1, "スコア", 4), cStatusItemData(1, 1, "スコア", 3),
                     cStatusItemData(1, 1, "HP", 0), cStatusItemData(1, 1, "SP", 0),
                     cStatusItemData(1, 1, "人", 2)};
    m_bPictureMenu = 1;
    m_TitleMenu.clear();
    for (const char* text : {"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう"})
        m_TitleMenu.emplace_back(text);
    m_WorldMenu.clear();
    for (const char* text : {"セーブ", "オートセーブ", "もどる", "タイトルへ"}) m_WorldMenu.emplace_back(text);
    m_OptionMenu.clear();
    for (const char* text : {"BGM", "SE", "ランキング登録", "ランキング登録名", "もどる", ""})
        m_OptionMenu.emplace_back(text);
    m_bCarryLives = 1;
    m_bMissMenu = 1;
    m_bWorldMapLives = 1;
    m_nChallengeStages = 40;
    m_bAllChallengeOpen = 1;
    m_StartLives = {5, 5, 5, 99};
    m_UnlimitedLives = {1, 1, 1, 1};
    m_RankingKinds = {RankingKinds(1), RankingKinds(1), RankingKinds(1), RankingKinds(0)};
    m_bWorldMapHighScore = 1;
    m_bWorldMenuTotal = 1;
    m_bRestoreVarsStory = 1;
    m_bSelectHighScores = 1;
    m_bSelectTotal = 1;
    m_bRestoreVarsChallenge = 1;
    m_bRestoreVarsFree = 1;
    m_bRestoreVarsTest = 0;
    m_nColorMode = 0;
    std::memset(m_TransparentRGB, 0, sizeof m_TransparentRGB);
    m_SoundFiles.assign(17, std::string());
    m_BgmNumbers.assign(4, 0);
    m_BgmLoop.assign(4, 1);
    m_Texts.assign(std::begin(kDefaultTexts), std::end(kDefaultTexts));
    m_IniKeys = {cIniKeyData(0, "WindowMode", 0, ""), cIniKeyData(0, "Bpp", 0, ""), cIniKeyData(0, "VSync", 0, ""),
                 cIniKeyData(0, "ShowFps", 1, ""), cIniKeyData(1, "FreeStage", 0, "")};
    m_bScrollRide = 0;
}

// On disk m_bKeepTestFlows comes before m_bReplay.
void cSystemData::DeclareFields(std::int32_t version) {
    // Fields stand in file order, so a later addition sits in the middle under its version test.
    // Version 167 declares four words in the block below, 188 puts three more between and after
    // them, and 192 adds an eighth.
    cRecord::DeclareFields(version);
    if (version >= 185) AddInt(&m_bExtraLife);
    AddInt(&m_nExtraLifeScore);
    AddInt(&m_bPauseHidesField);
    AddInt(&m_bMenuFontGlyphs);
    if (version >= 205) AddInt(&m_nFontFace);
    if (version >= 170) AddInt(&m_bMenuFontCentred);
    if (version >= 113) AddInt(&m_bKeepTestFlows);
    if (version >= 184) AddInt(&m_bReplay);
    if (version >= 157) AddInt(&m_bPictureMenu);
    AddInt(&m_bCarryLives);
    if (version >= 191) {
        AddInt(&m_bMissMenu);
        AddInt(&m_bWorldMapLives);
    }
    AddInt(&m_nChallengeStages);
    AddInt(&m_bAllChallengeOpen);
    if (version >= 167) {
        AddInt(&m_bWorldMapHighScore);
        AddInt(&m_bWorldMenuTotal);
        if (version >= 188) AddInt(&m_bRestoreVarsStory);
        AddInt(&m_bSelectHighScores);
        AddInt(&m_bSelectTotal);
        if (version >= 188) {
            AddInt(&m_bRestoreVarsChallenge);
            AddInt(&m_bRestoreVarsFree);
        }
        if (version >= 192) AddInt(&m_bRestoreVarsTest);
    }
    if (version >= 187) {
        AddInt(&m_nColorMode);
        // Both forms cover the same three bytes, but the one descriptor makes the field count
        // smaller by two.
        if (m_nColorKeyFields == 1) {
            AddByte(m_TransparentRGB, 3);
        } else {
            for (std::uint8_t& byte : m_TransparentRGB) AddByte(&byte);
        }
    }
    if (version >= 214) AddInt(&m_bScrollRide);
    AddString(&m_strTitle);
}

void cSystemData::Read(cRecordReader& in) {
    const std::int32_t version = in.Version();
    // The colour key has been written both ways; the file's field count
    // tells which. A count that fits neither reads as three bytes.
    m_nColorKeyFields = 3;
    if (version >= 187) {
        DeclareFields(version);
        // The record begins with its field count, which must be looked at before cRecord::Read
        // consumes it. FieldCount() is that of the three-descriptor form here: at 214 the fields
        // above make 28 descriptors, and 26 in the other form.
        if (PeekWord(in) == static_cast<std::uint32_t>(FieldCount() - 2)) m_nColorKeyFields = 1;
    }
    cRecord::Read(in);
    // Back to the form and version that Write uses, whatever the file had.
    m_nColorKeyFields = 3;
    DeclareFields(g_nDataVersion);

    // The lists follow each other with nothing to identify them, so the order is fixed. A list the
    // file's version lacks must be skipped, or the next list would be read from the wrong place.
    ReadValueList(in, m_CarryOver);
    ReadZeroedList(in, m_StatusItems);
    ReadValueList(in, m_StartLives);
    if (version >= 191) ReadValueList(in, m_UnlimitedLives);
    if (version >= 186) ReadZeroedList(in, m_RankingKinds);
    ReadStringList(in, m_Texts);
    ReadStringList(in, m_SoundFiles);
    ReadValueList(in, m_BgmNumbers);
    if (version >= 202) ReadValueList(in, m_BgmLoop);
    ReadZeroedList(in, m_TitleMenu);
    ReadZeroedList(in, m_WorldMenu);
    ReadZeroedList(in, m_OptionMenu);
    ReadZeroedList(in, m_IniKeys);

    // Upgrade comes before Validate so that the values it sets are checked as well. Its last step
    // is for files before 214, so 214 to 216 pass through unchanged.
    if (version < 217) Upgrade(version);
    Validate();
}

// The steps run from the oldest version up and must stay in that order: each list insertion uses
// the numbering that held at its version, and later insertions move the earlier ones on.
void cSystemData::Upgrade(std::int32_t v) {
    if (v < 113) m_bKeepTestFlows = 0;
    if (v < 157) m_bPictureMenu = 0;
    if (v < 167) {
        m_bWorldMapHighScore = 1;
        m_bWorldMenuTotal = 1;
        m_bSelectHighScores = 1;
        m_bSelectTotal = 1;
    }
    if (v < 168) {
        m_CarryOver.resize(25, 0);
        InsertByte(m_CarryOver, 16, 1);
    }
    if (v < 169) {
        cMenuItemData autoSave("オートセーブ");
        // Room for a fourth entry is made first, so the insertion drops the blank one: save, back,
        // title becomes save, auto-save, back, title.
        m_WorldMenu.resize(4, cMenuItemData());
        InsertEntry(m_WorldMenu, 1, autoSave);
        m_Texts.resize(28);
        // All three go in at 12, so they are inserted last one first and end as on, off, message
        // at 12 to 14. The two texts the step for 181 inserts at 8 and 9 then move them to 14 to
        // 16, their places in kDefaultTexts.
        InsertText(m_Texts, 12, "保存先が不明です！一度は「セーブ」して下さい！");
        InsertText(m_Texts, 12, "オートセーブＯＦＦ");
        InsertText(m_Texts, 12, "オートセーブＯＮ");
    }
    if (v < 170) m_bMenuFontCentred = 0;
    if (v < 181) {
        for (std::int32_t kind = 0; kind < 4; ++kind) {
            cModeChoiceData& kinds = VecAt(m_RankingKinds, kind);
            kinds.m_Choices.resize(5, 0);
            // The last two ranking kinds, remaining HP and SP, are switched off for files before
            // 181.
            VecAt(kinds.m_Choices, 3) = 0;
            VecAt(kinds.m_Choices, 4) = 0;
        }
        m_Texts.resize(28);
        InsertText(m_Texts, 8, "残りHP");
        InsertText(m_Texts, 9, "残りSP");
    }
    if (v < 184) m_bReplay = 1;
    if (v < 185) m_bExtraLife = 1;
    if (v < 187) {
        m_nColorMode = 0;
        m_TransparentRGB[0] = 0;
        m_TransparentRGB[1] = 177;
        m_TransparentRGB[2] = 0;
    }
    if (v < 188) {
        m_bRestoreVarsStory = 1;
        m_bRestoreVarsChallenge = 1;
        m_bRestoreVarsFree = 1;
    }
    if (v < 191) {
        m_UnlimitedLives = {0, 0, 0, 1};
        m_bMissMenu = 0;
        m_bWorldMapLives = 0;
    }
    if (v < 192) m_bRestoreVarsTest = 1;
    if (v < 193) {
        // Growing to 28 first keeps the two insertions from dropping texts of a 26-entry list; its
        // old entries 22 to 25 end at 24 to 27.
        m_Texts.resize(28);
        InsertText(m_Texts, 22, "リトライ");
        InsertText(m_Texts, 23, "マップへ戻る");
    }
    if (v < 201) {
        m_CarryOver.resize(25, 0);
        InsertByte(m_CarryOver, 14, 0);
    }
    if (v < 202) m_BgmLoop.assign(4, 1);
    if (v < 205) m_nFontFace = kDefaultFontFace;
    if (v < 210) {
        m_CarryOver.resize(25, 0);
        InsertByte(m_CarryOver, 9, 0);
    }
    if (v < 214) m_bScrollRide = 1;
}

void cSystemData::Write(cRecordWriter& out) {
    // Corrected numbers go into the file. No version tests follow, since the current layout has
    // all the lists.
    Validate();
    cRecord::Write(out);
    WriteValueList(out, m_CarryOver);
    WriteRecordList(out, m_StatusItems);
    WriteValueList(out, m_StartLives);
    WriteValueList(out, m_UnlimitedLives);
    WriteRecordList(out, m_RankingKinds);
    WriteStringList(out, m_Texts);
    WriteStringList(out, m_SoundFiles);
    WriteValueList(out, m_BgmNumbers);
    WriteValueList(out, m_BgmLoop);
    WriteRecordList(out, m_TitleMenu);
    WriteRecordList(out, m_WorldMenu);
    WriteRecordList(out, m_OptionMenu);
    WriteRecordList(out, m_IniKeys);
}

void cSystemData::Validate() {
    // The count is compared unsigned, so one test catches negative numbers too: -1 becomes
    // 4294967295. With an empty music database every number becomes 0, so the databases must be
    // loaded before this runs.
    const auto bgmCount = static_cast<std::uint32_t>(g_Database.m_Bgms.size());
    for (std::int32_t& number : m_BgmNumbers)
        if (static_cast<std::uint32_t>(number) >= bgmCount) number = 0;
    // Start-up takes the face by this index without a test of its own.
    if (m_nFontFace < 0 || m_nFontFace >= kFontFaceCount) m_nFontFace = kDefaultFontFace;
}

std::int32_t cSystemData::CountEnabled(std::int32_t playKind) const {
    const cModeChoiceData& kinds = VecAt(m_RankingKinds, playKind);
    if (kinds.m_bEnabled == 0) return 0;
    std::int32_t count = 0;
    // Any nonzero byte counts as one: 1, 0, 1, 0, 0 gives 2.
    for (const std::uint8_t choice : kinds.m_Choices)
        if (choice != 0) ++count;
    return count;
}
