// Taking items: the item judgement of a sub-step (the player touching the
// items of the stage) and the taking itself, which block events, defeats,
// shots and the item-get command use as well.
#include <algorithm>
#include <cstdint>

#include "app/main_window.h"
#include "platform/base/log.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/removal.h"

namespace {

constexpr std::int32_t kTakeOnce = 0, kTakeEachTouch = 1, kTakeNever = 2;

// A take kind from a file above 2 is read as "never".
std::int32_t TakeKind(const cItem& item) {
    const std::int32_t kind = item.m_Def.m_nTakeKind;
    if (kind <= kTakeNever) return kind;
    cPlayScene& scene = PlayScene();
    if (!scene.m_bTakeKindLogged) {
        scene.m_bTakeKindLogged = 1;
        Log("Item \"%s\": take kind %d is out of range; it is never taken", item.m_Def.m_strName.c_str(), kind);
    }
    return kTakeNever;
}

bool CanBeTaken(const cItem& item) { return item.m_nImage != 0 && item.m_bExists && TakeKind(item) != kTakeNever; }

}  // namespace

std::int32_t cPlayScene::TakeItem(cItem* item, cPlayer& player) {
    if (!item || !CanBeTaken(*item)) return 0;
    const cItemData& def = item->m_Def;
    if (def.m_bTakePicture) player.ShowItemIcon(def.m_nImageSrc, item->m_nImage, def.m_nImageSub);
    PlayDataSE(def.m_nTakeSound);
    return player.RunItemCommands(def.m_CommandList);
}

std::int32_t cPlayScene::ItemJudge(cPlayer& player) {
    cListWalk walk;
    for (cItem& item : g_ItemList) {
        if (item.m_bRemoved || !item.m_bExists || item.m_bHeld) continue;
        const std::int32_t kind = TakeKind(item);
        if (kind == kTakeNever) continue;
        const RectD rect{item.m_dX, item.m_dY, item.m_dRight, item.m_dBottom};
        if (!IsHitRect(player.m_ItemBox.m_Rect, rect)) {
            if (kind == kTakeEachTouch) player.EndTouch(item.m_nSerial);
            continue;
        }
        player.StartFlows(8);
        if (kind == kTakeEachTouch) {
            if (!player.IsNewTouch(item.m_nSerial)) continue;
            player.m_TouchedItems.push_back(item.m_nSerial);
        }
        // An item without a picture is not taken, so it stays.
        const bool taken = CanBeTaken(item);
        const std::int32_t result = TakeItem(&item, VecAt(Player, P1));
        if (kind == kTakeOnce && taken) RemoveItem(item);
        if (result != 0) return result;
    }
    return 0;
}
