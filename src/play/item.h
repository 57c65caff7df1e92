// An item: an object the player takes by touching it. Items live by value in
// g_ItemList; each character embeds the one it holds.
#pragma once

#include <cstdint>

#include "data/definitions/block_item_data.h"
#include "platform/base/checked.h"
#include "play/game_object.h"

struct SurfaceData;
class cCharaBase;
class cEdCommand;

class cItem : public cGameObject {
public:
    cItemData m_Def;  // its own copy of the definition, lists included
    std::int32_t m_bHeld = 0;  // 1 for the item a character holds

    cItem() = default;
    cItem(const cItem&) = default;
    // The common part member by member, then the definition copy and the
    // held flag.
    cItem& operator=(const cItem& other);
    ~cItem() override = default;

    // Items have no hit boxes of their own to scale.
    void ScaleHitBoxes(std::int32_t) override {}
    void AdjustScaleY(std::int32_t scale, std::int32_t oldScale) override;

    void Init(std::int32_t serial, const cItemData& def, std::int32_t held);
    // Draws the item at its screen rectangle; freeze: its animation holds.
    void Draw(SurfaceData& surface, std::int32_t freeze);
    void PlaceAtCell(std::int32_t column, std::int32_t row);
};

// palette 1: the common palette's items, 2: the stage palette's; an index
// outside the list (negative included) or another palette gives none.
const cItemData* GetItemDefByRef(std::int32_t palette, std::int32_t index);

// フローの変更 on chara: parameter 0 追加 (0), 変更 (1) or 削除 (2), parameter 1
// the flow ID (0 every flow). Taken inside the player's own flows it waits in
// the player's queue until its flows have run (deferred then true).
void DoFlowChange(cCharaBase& chara, const cEdCommand& command, bool deferred);

extern cList<cItem> g_ItemList;
