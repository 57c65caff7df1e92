// Every character of a stage other than the player: enemies, friends, block
// characters, summoned characters. The play scene keeps them by value in
// g_CharaList, decides each frame which act, steps them after the player and
// removes them when they die, vanish or leave the map. A character embeds
// the item it drops when defeated.
#pragma once

#include <cstdint>

#include "platform/base/checked.h"
#include "play/chara_base.h"
#include "play/item.h"

class cChara : public cCharaBase {
public:
    std::int32_t m_bActive = 0;  // on the screen this frame, the exempted axes not tested
    std::int32_t m_bActing = 0;  // exists and is activated this frame
    cItem m_Item;  // the item it holds; image 0: none
    std::int32_t m_nItemBlink = 0;
    std::int32_t m_bFreeX = 0, m_bFreeY = 0;  // that on-screen test is skipped
    std::int32_t m_bActivated = 0;
    std::int32_t m_nInitSpare1 = 0, m_nInitSpare2 = 0;  // zeroed by Init, never read

    cChara() = default;
    cChara(const cChara&) = default;
    cChara& operator=(const cChara&) = delete;
    ~cChara() override = default;

    void ScaleHitBoxes(std::int32_t scale) override;
    void UpdateHitRectX() override;
    void UpdateHitRectY() override;
    cItem* GetItem() override { return &m_Item; }
    std::int32_t UpdateX() override;
    std::int32_t UpdateY() override;
    std::int32_t MoveX() override;
    std::int32_t MoveY() override;
    std::int32_t Act(std::int32_t dying) override;
    std::int32_t Jump(cCommand& command) override;

    void Init(std::int32_t serial, const cCharaData& def, const cItem* item, double centreX, double centreY,
              std::int32_t copyIndex);
    void PlaceAtCell(std::int32_t column, std::int32_t row);
    // groups: the play scene's activation-group marks.
    std::int32_t UpdateActive(cVector<std::uint8_t>& groups);
    std::int32_t TryActivate(const cVector<std::uint8_t>& groups);
    void DrawHeldItem(SurfaceData& surface);

    bool IsBlockChara() const { return m_Def.m_bBlockChara != 0; }
    // The activation group, or -1 for none (a group outside the table is none).
    std::int32_t Group() const;
};

// The object's rectangle meets the given one, edges included.
bool IsInRect(const cGameObject& object, double left, double top, double right, double bottom);

extern cList<cChara> g_CharaList;
