// The stage: one record file of the editor's, held by the game in
// g_StageData and read in place by the stage loader (stage_file.h) and by the
// replay loader. Everything in stage play reads it; the game writes it only
// as the stage body of a replay.
//
// A stage read in place keeps the raw members that the file's version does
// not declare at their previous values (the conversions of older versions
// then set the ones they know), and rebuilds every list. Its definitions
// resolve their templates and references against the stage's own palette
// while it is read, whichever stage object is being read (cStageReadContext).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/common_palette/palette_lists.h"
#include "data/definitions/block_item_data.h"
#include "data/definitions/chara_data.h"
#include "platform/base/record.h"

// The file ends with this word from version 173 on; it is tested from 174 on.
inline constexpr std::int32_t kStageEndMarker = 123456789;
inline constexpr std::int32_t kScreenOutCount = 5;
inline constexpr std::int32_t kRankKindCount = 5;

// One off-screen limit: per side, whether it applies and how many blocks
// beyond the screen it lies.
class cScreenOutData : public cRecord {
public:
    std::int32_t m_bLeft = 0;
    std::int32_t m_bRight = 0;  // from 125, as are top and bottom
    std::int32_t m_bTop = 0;
    std::int32_t m_bBottom = 0;
    std::int32_t m_nLeft = 0;
    std::int32_t m_nRight = 0;
    std::int32_t m_nTop = 0;
    std::int32_t m_nBottom = 0;

    void DeclareFields(std::int32_t version) override;
    void Set(std::int32_t bLeft, std::int32_t bRight, std::int32_t bTop, std::int32_t bBottom, std::int32_t nLeft,
             std::int32_t nRight, std::int32_t nTop, std::int32_t nBottom);
};

// One background layer, drawn in list order.
class cBackgroundData : public cRecord {
public:
    std::int32_t m_bShow = 1;  // from 62
    std::int32_t m_nFillKind = 0;  // 0 an image, else a fill with m_nColor
    std::int32_t m_nColor = 16;
    std::int32_t m_nDepth = 0;  // 0 behind the map, 1 in front of it
    double m_dFactorX = 0.1;  // from 61; parallax, or the speed when m_bAutoX
    double m_dFactorY = 0.1;
    std::int32_t m_bAutoX = 0;  // from 61
    std::int32_t m_bAutoY = 0;
    std::string m_strImage;
    double m_dOffsetX = 0;  // from 62
    double m_dOffsetY = 0;

    cBackgroundData() { SetDefault(); }

    void DeclareFields(std::int32_t version) override;
    void SetDefault();

private:
    // Words of older files that stand where later versions keep doubles.
    std::int32_t m_nOldWords[2] = {0, 0};
};

// A text the stage carries for the editor.
class cStageStringData : public cRecord {
public:
    std::string m_strText;

    void DeclareFields(std::int32_t version) override;
};

class cStageData : public cRecord {
public:
    // Raw members, in file order.
    std::int32_t m_nMapWidth = 0;  // blocks
    std::int32_t m_nEditorValue1 = 0;
    std::int32_t m_nEditorValue2 = 0;
    std::int32_t m_nMapHeight = 0;
    std::int32_t m_bRangeLeft = 0;
    std::int32_t m_bRangeRight = 0;
    std::int32_t m_bRangeTop = 0;
    std::int32_t m_bRangeBottom = 0;
    std::int32_t m_nRangeLeft = 0;
    std::int32_t m_nRangeRight = 0;
    std::int32_t m_nRangeTop = 0;
    std::int32_t m_nRangeBottom = 0;
    std::int32_t m_nFrameRate = 0;
    std::int32_t m_bTimer = 0;
    std::int32_t m_nTimerStart = 0;
    std::int32_t m_nTimerWarn = 0;
    std::int32_t m_bAutoScrollX = 0;
    std::int32_t m_bAutoScrollY = 0;
    std::int32_t m_nAutoScrollX = 0;  // tenths of a pixel per frame
    std::int32_t m_nAutoScrollY = 0;
    double m_dGravity = 0;  // pixels per frame, added every frame
    std::int32_t m_nHitLevel = 0;  // 1-19
    std::int32_t m_nAttackJudges = 0;
    std::int32_t m_nBgm = 0;  // music database, 0 none
    std::int32_t m_bBgmLoop = 0;  // from 166
    std::int32_t m_bKeepBgm = 0;  // from 199
    std::int32_t m_bLayered = 0;
    std::int32_t m_bTakeOver = 0;
    std::int32_t m_bHandOver = 0;
    std::int32_t m_bStatusBar = 0;  // from 183
    std::int32_t m_bAutoAdvance = 0;  // from 184
    std::int32_t m_bStartBanner = 0;
    std::int32_t m_bClearPicture = 0;
    std::int32_t m_bGameOverPicture = 0;
    // Hit sizes of the hero ("Fly": while flying; "Bottom": stands on the
    // bottom of its cell rather than centred in it).
    std::int32_t m_nHeroBodyW = 0, m_nHeroBodyH = 0;  // from 200
    std::int32_t m_nHeroBodyFlyW = 0, m_nHeroBodyFlyH = 0;  // from 200
    std::int32_t m_nHeroCharaBoxW = 0, m_nHeroCharaBoxH = 0;
    std::int32_t m_nHeroCharaBoxFlyW = 0, m_nHeroCharaBoxFlyH = 0;  // from 155
    std::int32_t m_nHeroShotBoxW = 0, m_nHeroShotBoxH = 0;
    std::int32_t m_nHeroItemBoxW = 0, m_nHeroItemBoxH = 0;
    std::int32_t m_bHeroBodyBottom = 0, m_bHeroBodyFlyBottom = 0;  // from 200
    std::int32_t m_bHeroCharaBoxBottom = 0, m_bHeroCharaBoxFlyBottom = 0;  // from 155
    std::int32_t m_nShowBody = 0;  // from 200; 0 hidden, 1 filled, 2 outline
    std::int32_t m_nShowCharaBox = 0, m_nShowShotBox = 0, m_nShowItemBox = 0;
    std::int32_t m_nColorBody = 0;  // from 200
    std::int32_t m_nColorCharaBox = 0, m_nColorShotBox = 0, m_nColorItemBox = 0;
    // Hit sizes of the other characters, items and shots.
    std::int32_t m_nCharaBodyW = 0, m_nCharaBodyH = 0, m_nCharaBodyFlyW = 0, m_nCharaBodyFlyH = 0;  // from 200
    std::int32_t m_nCharaBoxW = 0, m_nCharaBoxH = 0;
    std::int32_t m_nCharaBoxFlyW = 0, m_nCharaBoxFlyH = 0;  // from 155
    std::int32_t m_nCharaShotBoxW = 0, m_nCharaShotBoxH = 0;
    std::int32_t m_bCharaBodyBottom = 0, m_bCharaBodyFlyBottom = 0;  // from 200
    std::int32_t m_bCharaBoxBottom = 0, m_bCharaBoxFlyBottom = 0;  // from 155
    std::int32_t m_nItemW = 0, m_nItemH = 0;
    std::int32_t m_nShotAttackW = 0, m_nShotAttackH = 0;
    std::int32_t m_nShotW = 0, m_nShotH = 0;
    std::int32_t m_nCharaShotAttackW = 0, m_nCharaShotAttackH = 0;
    std::int32_t m_nCharaShotW = 0, m_nCharaShotH = 0;
    std::int32_t m_nEditorValue3 = 0;
    std::int32_t m_nBorderX = 0;  // the map's size in pixels, less one screen
    std::int32_t m_nBorderY = 0;
    // Derived from the hit level (SetHitJudgeLevel); stored, and made again
    // whenever a stage is read.
    std::int32_t m_nSubSteps = 0;
    double m_dSubSteps = 0;
    double m_dSubSteps2 = 0;
    double m_dSpeedLimit = 0;  // per frame
    double m_dGravityStep = 0;  // per sub-step squared
    double m_dSpeedLimitStep = 0;  // per sub-step
    std::int32_t m_nSubSteps8 = 0;
    std::int32_t m_bOnScreenOnly = 0;
    std::int32_t m_nHeroAgainstTime = 0;  // frames
    std::int32_t m_nHeroInvincibleTime = 0;
    std::int32_t m_nCharaAgainstTime = 0;
    std::int32_t m_nCharaInvincibleTime = 0;

    std::string m_strName;

    // Not in the base body.
    std::int32_t m_nTenth = 0;  // sub-steps in a tenth of a second at 60 frames
    cVector<std::int32_t> m_RankKinds;  // score, remaining time, clear time, HP, SP
    std::array<cScreenOutData, kScreenOutCount> m_ScreenOut;
    cVector<cBlockData> m_PaletteBlocks;
    cVector<cCharaData> m_PaletteCharas;
    cVector<cItemData> m_PaletteItems;
    // Placed definitions; their first two 16-bit fields are the block column
    // and row where each stands.
    cVector<cBlockData> m_Blocks;
    cVector<cCharaData> m_Charas;
    cVector<cItemData> m_Items;
    cVector<cBackgroundData> m_Backgrounds;
    cVector<cStageStringData> m_StageTexts;

    // Not in the file: 1 once the loader thread has read this stage whole.
    std::int32_t m_bLoaded = 0;

    cStageData();

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Normalizes first, and ends with the end marker.
    void Write(cRecordWriter& out) override;

    // cRecord::Load, except that a stage whose map size is damaged, or whose
    // reading was abandoned, reads like a file that cannot be opened: false.
    bool Load(std::string_view name);

    void SetDefault();
    void SetDefaultHitSizes();
    // Brings the stage into range; 0 when its map size cannot be played (a
    // negative width or height, or more cells than 32 bits can number), else 1.
    std::int32_t Normalize();
    void SetHitJudgeLevel(std::int32_t level);
    // Index in m_Charas of the first placed hero, or -1.
    std::int32_t FindHero() const;
    bool HasHero() const { return FindHero() != -1; }

    cPaletteLists PaletteLists() const { return {&m_PaletteBlocks, &m_PaletteCharas, &m_PaletteItems}; }

    // The last read found the map size damaged, or was abandoned.
    bool Damaged() const { return m_bDamaged; }
    bool Abandoned() const { return m_bAbandoned; }
    // The end-marker word the last read found; 0 for a version without one.
    std::int32_t EndMarker() const { return m_nEndMarker; }

private:
    void Convert(std::int32_t version);
    bool ReadPlaced(cRecordReader& in);

    bool m_bDamaged = false;
    bool m_bAbandoned = false;
    std::int32_t m_nEndMarker = 0;
};

extern cStageData g_StageData;

// A placed list or a palette list emptied and filled with n default
// definitions (declared at the current version and reset).
void ResetBlockList(cVector<cBlockData>& list, std::uint32_t n);
void ResetCharaList(cVector<cCharaData>& list, std::uint32_t n);
void ResetItemList(cVector<cItemData>& list, std::uint32_t n);
void ReadBackgroundList(cVector<cBackgroundData>& list, cRecordReader& in);
void ReadStringRecordList(cVector<cStageStringData>& list, cRecordReader& in);
