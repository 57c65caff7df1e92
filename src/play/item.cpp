// Items in play: set-up from a definition and placing on a cell.
#include "play/item.h"

#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "platform/base/log.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/player.h"

namespace {
// One sequence: patterns 0 and 1, 15 ticks each, looping.
const AnimSteps kItemSteps{{0, 15, 0}, {1, 15, 0}, {-2, 0, 0}};
const AnimSteps* const kItemAnimation[] = {&kItemSteps, nullptr};

// フローの変更's kinds, parameter 0.
constexpr std::int32_t kFlowChangeAdd = 0, kFlowChangeReplace = 1, kFlowChangeRemove = 2;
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

void DoFlowChange(cCharaBase& chara, const cEdCommand& command, bool deferred) {
    cPlayScene& scene = PlayScene();
    // The player's flow vector must stay in place while its flows run.
    if (!deferred && !Player.empty() && scene.m_pCurChara == &Player[P1]) {
        Player[P1].m_PendingItemCmds.push_back(command);
        return;
    }
    const std::int32_t kind = VecAt(command.m_Params, 0), id = VecAt(command.m_Params, 1);
    // AddFlows copies the sub-flows into the character's own definition: the
    // item they come from may be gone right after.
    switch (kind) {
        case kFlowChangeAdd: chara.AddFlows(command.m_SubFlows, chara.m_bFaceRight, true); break;
        case kFlowChangeReplace: {
            const std::int32_t first = chara.RemoveFlows(id);
            chara.AddFlows(command.m_SubFlows, chara.m_bFaceRight, true, first);
            break;
        }
        case kFlowChangeRemove: chara.RemoveFlows(id); break;
        default: {
            static bool logged = false;
            if (!logged) {
                logged = true;
                Log("フローの変更 of kind %d is none of 追加, 変更 and 削除; it does nothing", kind);
            }
            break;
        }
    }
}
