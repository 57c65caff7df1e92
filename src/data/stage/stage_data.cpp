// The stage record: its members, defaults, and the values derived from the
// hit-judgement level.
#include "data/stage/stage_data.h"

#include "platform/base/log.h"

namespace {

// 32-bit products as the stored members hold them: a level that no editor
// writes may make them wrap, never undefined.
std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined. For
    // example 6 * 715827883 is 4294967298, which comes out as 2.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace

cStageData::cStageData() {
    for (cScreenOutData& limit : m_ScreenOut) limit.Clear();
    // The fields are declared before SetDefault runs, since its Clear works on the record and the
    // assignments after it fill in the real defaults.
    DeclareFields(g_nDataVersion);
    SetDefault();
}

// The call order is the file layout. Fields of later versions sit among older ones instead of at
// the end, so each version test must stay at its place: a wrong threshold misaligns everything
// read after it.
void cStageData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddString(&m_strName);
    AddInt(&m_nMapWidth);
    AddInt(&m_nEditorValue1);
    AddInt(&m_nEditorValue2);
    AddInt(&m_nMapHeight);
    AddInt(&m_bRangeLeft);
    AddInt(&m_bRangeRight);
    AddInt(&m_bRangeTop);
    AddInt(&m_bRangeBottom);
    AddInt(&m_nRangeLeft);
    AddInt(&m_nRangeRight);
    AddInt(&m_nRangeTop);
    AddInt(&m_nRangeBottom);
    AddInt(&m_nFrameRate);
    AddInt(&m_bTimer);
    AddInt(&m_nTimerStart);
    AddInt(&m_nTimerWarn);
    AddInt(&m_bAutoScrollX);
    AddInt(&m_bAutoScrollY);
    AddInt(&m_nAutoScrollX);
    AddInt(&m_nAutoScrollY);
    AddDouble(&m_dGravity);
    AddInt(&m_nHitLevel);
    AddInt(&m_nAttackJudges);
    AddInt(&m_nBgm);
    if (version >= 166) AddInt(&m_bBgmLoop);
    if (version >= 199) AddInt(&m_bKeepBgm);
    AddInt(&m_bLayered);
    AddInt(&m_bTakeOver);
    AddInt(&m_bHandOver);
    if (version >= 183) AddInt(&m_bStatusBar);
    if (version >= 184) AddInt(&m_bAutoAdvance);
    AddInt(&m_bStartBanner);
    AddInt(&m_bClearPicture);
    AddInt(&m_bGameOverPicture);
    // Body sizes came with 200 and the separate Fly boxes with 155, so a version 160 stage holds
    // the second group but not the first. The same two thresholds return below for the flags and
    // for the other characters.
    if (version >= 200) {
        AddInt(&m_nHeroBodyW);
        AddInt(&m_nHeroBodyH);
        AddInt(&m_nHeroBodyFlyW);
        AddInt(&m_nHeroBodyFlyH);
    }
    AddInt(&m_nHeroCharaBoxW);
    AddInt(&m_nHeroCharaBoxH);
    if (version >= 155) {
        AddInt(&m_nHeroCharaBoxFlyW);
        AddInt(&m_nHeroCharaBoxFlyH);
    }
    AddInt(&m_nHeroShotBoxW);
    AddInt(&m_nHeroShotBoxH);
    AddInt(&m_nHeroItemBoxW);
    AddInt(&m_nHeroItemBoxH);
    if (version >= 200) {
        AddInt(&m_bHeroBodyBottom);
        AddInt(&m_bHeroBodyFlyBottom);
    }
    if (version >= 155) {
        AddInt(&m_bHeroCharaBoxBottom);
        AddInt(&m_bHeroCharaBoxFlyBottom);
    }
    if (version >= 200) AddInt(&m_nShowBody);
    AddInt(&m_nShowCharaBox);
    AddInt(&m_nShowShotBox);
    AddInt(&m_nShowItemBox);
    if (version >= 200) AddInt(&m_nColorBody);
    AddInt(&m_nColorCharaBox);
    AddInt(&m_nColorShotBox);
    AddInt(&m_nColorItemBox);
    if (version >= 200) {
        AddInt(&m_nCharaBodyW);
        AddInt(&m_nCharaBodyH);
        AddInt(&m_nCharaBodyFlyW);
        AddInt(&m_nCharaBodyFlyH);
    }
    AddInt(&m_nCharaBoxW);
    AddInt(&m_nCharaBoxH);
    if (version >= 155) {
        AddInt(&m_nCharaBoxFlyW);
        AddInt(&m_nCharaBoxFlyH);
    }
    AddInt(&m_nCharaShotBoxW);
    AddInt(&m_nCharaShotBoxH);
    if (version >= 200) {
        AddInt(&m_bCharaBodyBottom);
        AddInt(&m_bCharaBodyFlyBottom);
    }
    if (version >= 155) {
        AddInt(&m_bCharaBoxBottom);
        AddInt(&m_bCharaBoxFlyBottom);
    }
    AddInt(&m_nItemW);
    AddInt(&m_nItemH);
    AddInt(&m_nShotAttackW);
    AddInt(&m_nShotAttackH);
    AddInt(&m_nShotW);
    AddInt(&m_nShotH);
    AddInt(&m_nCharaShotAttackW);
    AddInt(&m_nCharaShotAttackH);
    AddInt(&m_nCharaShotW);
    AddInt(&m_nCharaShotH);
    AddInt(&m_nEditorValue3);
    AddInt(&m_nBorderX);
    AddInt(&m_nBorderY);
    // The values from here to m_nSubSteps8 are derived by SetHitJudgeLevel, yet they are stored as
    // well. m_nTenth, derived there too, is not declared, so reading a record does not fill it.
    AddInt(&m_nSubSteps);
    AddDouble(&m_dSubSteps);
    AddDouble(&m_dSubSteps2);
    AddDouble(&m_dSpeedLimit);
    AddDouble(&m_dGravityStep);
    AddDouble(&m_dSpeedLimitStep);
    AddInt(&m_nSubSteps8);
    AddInt(&m_bOnScreenOnly);
    AddInt(&m_nHeroAgainstTime);
    AddInt(&m_nHeroInvincibleTime);
    AddInt(&m_nCharaAgainstTime);
    AddInt(&m_nCharaInvincibleTime);
}

void cStageData::SetDefault() {
    // Must come first, as it would undo the defaults set below. The lists are not declared as
    // fields above and are reset one by one.
    Clear();
    m_Blocks.clear();
    m_Charas.clear();
    m_Items.clear();
    // Each palette list keeps one entry, because entry 0 stands for none and real definitions
    // start at 1. g_PaletteReadContext holds the addresses of these three lists, so they are reset
    // in place.
    ResetBlockList(m_PaletteBlocks, 1);
    ResetCharaList(m_PaletteCharas, 1);
    ResetItemList(m_PaletteItems, 1);

    m_nFrameRate = 60;
    m_nTimerStart = 200;
    m_nTimerWarn = 20;
    m_dGravity = 0.4;
    m_nHitLevel = 10;
    m_bLayered = 1;
    m_bStatusBar = 1;
    m_bStartBanner = 1;
    m_bClearPicture = 1;
    m_bGameOverPicture = 1;
    m_bOnScreenOnly = 1;
    m_nHeroAgainstTime = 30;
    m_nCharaAgainstTime = 30;

    // A new stage has exactly one background, so the index 0 used next is valid.
    m_Backgrounds.assign(1, cBackgroundData());
    m_Backgrounds[0].m_nFillKind = 1;
    m_StageTexts.clear();
    // Every rank kind starts as 1, one element for each of the kRankKindCount kinds.
    m_RankKinds.assign(kRankKindCount, 1);
    m_ScreenOut[0].Set(0, 0, 0, 0, 0, 0, 0, 0);
    m_ScreenOut[1].Set(0, 0, 0, 0, 0, 0, 0, 0);
    m_ScreenOut[2].Set(0, 0, 0, 0, 0, 0, 0, 0);
    m_ScreenOut[3].Set(1, 1, 1, 1, 0, 0, 0, 0);
    m_ScreenOut[4].Set(1, 1, 1, 1, 10, 10, 10, 10);
    SetDefaultHitSizes();
    m_nEditorValue3 = 1;
    // The derived values of the default level, so that a new stage is whole.
    SetHitJudgeLevel(m_nHitLevel);
}

// Sets only sizes, display switches, colours and bottom flags, and reads no other member, so it
// can run before or after the level is set. The bottom flags are 1 for the plain boxes and 0 for
// their Fly counterparts.
void cStageData::SetDefaultHitSizes() {
    m_nHeroBodyW = 16;
    m_nHeroBodyH = 24;
    m_nHeroBodyFlyW = 16;
    m_nHeroBodyFlyH = 16;
    m_nHeroCharaBoxW = 16;
    m_nHeroCharaBoxH = 24;
    m_nHeroCharaBoxFlyW = 16;
    m_nHeroCharaBoxFlyH = 16;
    m_nHeroShotBoxW = 12;
    m_nHeroShotBoxH = 8;
    m_nHeroItemBoxW = 16;
    m_nHeroItemBoxH = 16;
    m_bHeroBodyBottom = 1;
    m_bHeroBodyFlyBottom = 0;
    m_bHeroCharaBoxBottom = 1;
    m_bHeroCharaBoxFlyBottom = 0;
    m_nShowBody = 0;
    m_nShowCharaBox = 0;
    m_nShowShotBox = 0;
    m_nShowItemBox = 0;
    m_nColorBody = 0;
    m_nColorCharaBox = 0;
    m_nColorShotBox = 0;
    m_nColorItemBox = 0;
    m_nCharaBodyW = 16;
    m_nCharaBodyH = 24;
    m_nCharaBodyFlyW = 16;
    m_nCharaBodyFlyH = 16;
    m_nCharaBoxW = 12;
    m_nCharaBoxH = 24;
    m_nCharaBoxFlyW = 12;
    m_nCharaBoxFlyH = 16;
    m_nCharaShotBoxW = 30;
    m_nCharaShotBoxH = 30;
    m_bCharaBodyBottom = 1;
    m_bCharaBodyFlyBottom = 0;
    m_bCharaBoxBottom = 1;
    m_bCharaBoxFlyBottom = 0;
    m_nItemW = 28;
    m_nItemH = 28;
    m_nShotAttackW = m_nShotAttackH = 16;
    m_nShotW = m_nShotH = 16;
    m_nCharaShotAttackW = m_nCharaShotAttackH = 16;
    m_nCharaShotW = m_nCharaShotH = 16;
}

// Levels 1-10: n sub-steps of at most 6 pixels; 11-19: n = level - 10
// sub-steps sharing 60 pixels a frame. A level below 1 would give no
// sub-steps and a division by zero: it is read as level 1.
void cStageData::SetHitJudgeLevel(std::int32_t level) {
    if (level < 1) {
        Log("Stage hit-judgement level %d is below 1: level 1 is used", level);
        level = 1;
    }
    m_nHitLevel = level;
    // Level 15 shares: 5 sub-steps of 12 pixels. Level 20 is past the shared range and counts as
    // plain again: 20 sub-steps of 6 pixels, 120 a frame.
    const bool shared = level >= 11 && level <= 19;
    const std::int32_t n = shared ? level - 10 : level;
    m_nSubSteps = n;
    m_dSubSteps = n;
    // Uses 6 for shared levels as well, so level 15 gives 30 here although its speed limit is 60.
    m_nTenth = WrapMul(6, n);
    m_dSubSteps2 = m_dSubSteps * m_dSubSteps;
    // The product is taken in floating point, so it does not wrap at huge levels as the integer
    // members do.
    m_dSpeedLimit = shared ? 60.0 : 6.0 * n;
    m_nSubSteps8 = WrapMul(8, n);
    m_dSpeedLimitStep = m_dSpeedLimit / n;
    // An acceleration scales with the square of the time step, hence the squared count: gravity
    // 0.4 at level 5 gives 0.4 / 25 = 0.016. The result is a snapshot, so after a change of
    // m_dGravity this method must run again.
    m_dGravityStep = m_dGravity / m_dSubSteps2;
}

// Takes the first character of kind 0 that has an image; later matches are ignored. The result is
// an index into m_Charas, good only while that list keeps its order, and -1 means there is none,
// so test it before indexing.
std::int32_t cStageData::FindHero() const {
    for (std::size_t i = 0; i < m_Charas.size(); ++i) {
        const cCharaData& chara = m_Charas[i];
        if (chara.m_nImage != 0 && chara.m_nKind == 0) return static_cast<std::int32_t>(i);
    }
    return -1;
}
