// Character definitions: the hero or any other character as the author makes
// it in a palette, placed by a stage, copied into every character in play
// and into the saved character state of a save slot.
//
// Reading drops the test flows (unless the reading context keeps them),
// converts older files (members that a later version added are inherited
// from the template by default), applies the template and validates, which
// also drops the flows that hold nothing. Palette references inside the
// flows are repaired by the palette normalisers through ValidateFlows.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/definitions/template.h"
#include "data/flow/condition.h"
#include "data/flow/flow.h"
#include "platform/base/record.h"

inline constexpr std::int32_t kCharaGroupCount = 37;

class cCharaData : public cRecord {
public:
    std::int16_t m_nCol = 0;  // cell of a placed copy
    std::int16_t m_nRow = 0;
    std::int32_t m_nHeldItem = 0;  // placed copies: the placed item it holds, -1 none
    std::uint8_t m_nTplSrc = 0;
    std::int16_t m_nTplIndex = 0;
    cVector<std::uint8_t> m_Inherit;
    std::string m_strName;
    cVector<cEdCondition> m_CondList;
    std::uint8_t m_nCondMode = 0;
    std::uint8_t m_bCondLatch = 0;
    std::uint8_t m_nFacing = 0;  // when placed: 1 right, 0 left
    std::int8_t m_nCopies = 0;  // extra copies placed with it; negative: none
    std::int16_t m_nCopyOffX = 0;
    std::int16_t m_nCopyOffXStep = 0;
    std::int16_t m_nCopyOffY = 0;
    std::int16_t m_nCopyOffYStep = 0;
    std::uint8_t m_bCopyMirrorX = 0;
    std::uint8_t m_bCopyMirrorY = 0;
    std::int16_t m_nImage = 0;
    std::uint8_t m_nImageSrc = 1;
    std::int16_t m_nImageSub = 0;
    std::int16_t m_nAnimeSet = 0;  // AnimeSet database
    std::uint8_t m_nZ = 3;
    std::uint8_t m_bHidden = 0;
    std::int16_t m_nAppearEffect = 0;  // CharaEffect database, 0 none
    std::uint8_t m_nAppearMode = 0;  // 0 通常実行, 1 反転実行, 2 往復実行
    std::uint8_t m_bAppearLoop = 1;
    std::int16_t m_nDeathEffect = 0;
    std::uint8_t m_nDeathMode = 0;
    std::uint8_t m_nMarkOn = 0;
    std::int16_t m_nMark = 0;
    std::uint8_t m_nKind = 1;  // 0 the hero, 1 another character
    std::uint8_t m_nInput = 0;
    std::uint8_t m_nLayer = 1;
    std::uint8_t m_nCharaId = 0;
    std::uint8_t m_nMove = 0;  // 飛行
    std::uint8_t m_bFacingFixed = 1;
    std::uint8_t m_nInvincible = 0;
    std::uint8_t m_bBlockChara = 0;
    std::int8_t m_nSize = 1;  // 巨大化, 1..10
    std::uint8_t m_bScrollSync = 0;
    std::uint8_t m_nLight = 0;
    std::uint8_t m_nSight = 0;
    std::int32_t m_nMaxHP = 10;
    std::int32_t m_nMaxSP = 0;
    std::int16_t m_nStop = 10;
    std::uint8_t m_nBoxKind = 0;
    std::int32_t m_nPower = 0;
    std::int8_t m_nImpact = 0;
    std::int16_t m_nHitEffect = 0;  // Effect database, 0 none
    std::int32_t m_nDefence = 0;
    std::uint8_t m_nImpactResist = 0;
    std::int32_t m_nScore = 0;
    std::uint8_t m_nCharaExtra2 = 1;  // stored and copied, never read by play
    std::uint8_t m_bGroupOn = 0;
    std::int16_t m_nGroup = 0;
    std::uint8_t m_nActRange = 0;
    std::uint8_t m_nActOption = 0;
    cVector<cEdFlow> m_FlowList;

    cCharaData() { Reset(); }

    // Cleared, with 37 zero flags, the defaults above and no held item (0);
    // the cell and the lists stay.
    void Reset();

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Validates first.
    void Write(cRecordWriter& out) override;

    void ApplyTemplate();
    void Validate();
    // The flows' palette references.
    void ValidateFlows();

    // Offset of copy n of a placement facing f (1 right): n × step + offset,
    // negated when facing right with the mirror set.
    std::int32_t GetOffsetX(std::int32_t n, std::int32_t facing) const;
    std::int32_t GetOffsetY(std::int32_t n, std::int32_t facing) const;

    static std::span<const cGroupCopy<cCharaData>> Groups();

private:
    // The flag list made exactly 37 long, then a set flag inserted at k.
    void InsertInheritFlag(std::int32_t k);
};
