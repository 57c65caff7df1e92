// Items in play: set-up from a definition and placing on a cell.
#include "play/item.h"

#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "play/play_scene.h"

namespace {
// One sequence: patterns 0 and 1, 15 ticks each, looping.
const AnimSteps kItemSteps{{0, 15, 0}, {1, 15, 0}, {-2, 0, 0}};
const AnimSteps* const kItemAnimation[] = {&kItemSteps, nullptr};
}  // namespace

cItem& cItem::operator=(const cItem& other) {
    Copy(other);
    m_Def = other.m_Def;
    m_bHeld = other.m_bHeld;
    return *this;
}

void cItem::Init(std::int32_t serial, const cItemData& def, std::int32_t held) {
    m_Def = def;
    // A size below 1 (a damaged file) is 1.
    if (m_Def.m_nSize < 1) m_Def.m_nSize = 1;
    const std::int32_t w = g_StageData.m_nItemW, h = g_StageData.m_nItemH;
    cGameObject::Init(serial, 0, 0, 0, m_Def.m_nImage, kItemAnimation, 0, 16 - w / 2, 16 - h / 2, w, h, 32, 32, 0, 1,
                      0);
    m_bScrollWith = 0;
    m_bHeld = held;
    if (held)
        m_bExists = 1;
    else
        SetScale(m_Def.m_nSize, 1);
}

void cItem::PlaceAtCell(std::int32_t column, std::int32_t row) {
    const cPlayScene& scene = PlayScene();
    m_dX = (static_cast<std::int64_t>(column) + scene.m_ScrollX.m_nMargin) * 32.0 + m_nBaseDrawOffX + 0.5;
    m_dY = (static_cast<std::int64_t>(row) + scene.m_ScrollY.m_nMargin) * 32.0 + m_nBaseDrawOffY;
    KeepAnchor(m_Def.m_nSize, 1);
    ClampX(2);
    ClampY(2);
}

// The sprite's bottom stays where it was.
void cItem::AdjustScaleY(std::int32_t scale, std::int32_t oldScale) {
    if (scale == oldScale) return;
    m_dY -= static_cast<double>(static_cast<std::int64_t>(scale - oldScale) * (m_nBaseHeight + m_nBaseDrawOffY));
    ClampY(2);
}

const cItemData* GetItemDefByRef(std::int32_t palette, std::int32_t index) {
    const cVector<cItemData>* list = palette == 1   ? &g_CommonPalette.m_Items
                                     : palette == 2 ? &g_StageData.m_PaletteItems
                                                    : nullptr;
    if (!list || index < 0 || index >= static_cast<std::int32_t>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(index)];
}
