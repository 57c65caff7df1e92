// Block and item definitions, as the author makes them in a palette (the
// common palette or a stage's own) and as a stage places them.
//
// Both read their body, then apply their template and validate; both
// validate before writing. References into the palettes' item lists and the
// commands' palette references are repaired later, by the palette
// normalisers, once every list of the palette is complete.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/flow/condition.h"
#include "data/flow/flow.h"
#include "data/definitions/template.h"
#include "platform/base/record.h"

inline constexpr std::int32_t kBlockGroupCount = 11;
inline constexpr std::int32_t kItemGroupCount = 13;

class cBlockData : public cRecord {
public:
    std::int16_t m_nCol = 0;  // cell of a placed copy; 0 in palette entries
    std::int16_t m_nRow = 0;
    std::uint8_t m_nTplSrc = 0;  // 0 none, 1 common palette, 2 stage palette
    std::int16_t m_nTplIndex = 0;
    cVector<std::uint8_t> m_Inherit;  // one flag per template group
    std::string m_strName;
    cVector<cEdCondition> m_CondList;  // the block exists only while they hold
    std::uint8_t m_nCondMode = 0;
    std::uint8_t m_bCondLatch = 0;
    std::int16_t m_nImage = 0;  // 0: no block in this cell
    std::uint8_t m_nImageSrc = 0;  // 0 ブロック, 1 キャラ, 2 アイテム, 3 ショット, 4 専用bmp
    std::int16_t m_nImageSub = 0;
    std::uint8_t m_nLayer = 0;
    std::uint8_t m_bHidden = 0;
    std::uint8_t m_nMarkOn = 0;
    std::int16_t m_nMark = 0;
    std::uint8_t m_nSolid = 1;  // 0 passable, 1 solid, 2 kills the hero on touch
    std::uint8_t m_nPassLayer = 255;  // objects of this layer pass; 255 none
    std::uint8_t m_nSpecial = 0;  // effect on the hero standing on it
    std::int32_t m_nSpecialParam = 0;
    std::uint8_t m_nItemSrc = 0;  // item given on standing: 0 none, 1 common, 2 stage
    std::int16_t m_nItemIndex = 0;
    std::uint8_t m_bFixed = 0;  // never replaced by ブロック召喚

    cBlockData() { Reset(); }

    // Cleared, with 11 zero flags and the defaults above; the cell and the
    // conditions stay.
    void Reset();

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Validates first.
    void Write(cRecordWriter& out) override;

    void ApplyTemplate();
    void Validate();
    // The item given on standing, against the item list of its palette.
    void ValidateItemRef();

    static std::span<const cGroupCopy<cBlockData>> Groups();
};

class cItemData : public cRecord {
public:
    std::int16_t m_nCol = 0;
    std::int16_t m_nRow = 0;
    std::uint8_t m_nTplSrc = 0;
    std::int16_t m_nTplIndex = 0;
    cVector<std::uint8_t> m_Inherit;
    std::string m_strName;
    cVector<cEdCondition> m_CondList;  // evaluated against the player
    std::uint8_t m_nCondMode = 0;
    std::uint8_t m_bCondLatch = 0;
    std::int16_t m_nPlaceOffX = 0;  // pixels added when the item is placed
    std::int16_t m_nPlaceOffY = 0;
    std::int16_t m_nImage = 0;  // 0: no item, never taken
    std::uint8_t m_nImageSrc = 2;
    std::int16_t m_nImageSub = 0;
    std::uint8_t m_nLayer = 6;
    std::uint8_t m_bHidden = 0;
    std::uint8_t m_nMarkOn = 0;
    std::int16_t m_nMark = 0;
    std::uint8_t m_nTakeKind = 0;  // 0 once, 1 any number of times, 2 never
    std::uint8_t m_bTakePicture = 1;
    std::int8_t m_nSize = 1;  // at least 1
    std::int16_t m_nTakeSound = 0;  // Sound database, 0 none
    cVector<cEdCommand> m_CommandList;  // item commands, run on the player

    cItemData() { Reset(); }

    // Cleared, with 13 zero flags and the defaults above; the cell and the
    // lists stay.
    void Reset();

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Validates first.
    void Write(cRecordWriter& out) override;

    void ApplyTemplate();
    void Validate();
    // The commands' palette references.
    void ValidateCommands();

    static std::span<const cGroupCopy<cItemData>> Groups();
};
