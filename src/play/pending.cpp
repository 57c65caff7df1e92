#include "play/pending.h"

#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cPlayScene::StepShots() {}

void cShot::Draw(SurfaceData&, std::int32_t) {}
void cItem::Draw(SurfaceData&, std::int32_t) {}

cCharaBase* FindCharaById(std::int32_t serial) {
    for (cPlayer& player : Player)
        if (player.m_nSerial == serial && !player.m_bRemoved) return &player;
    for (cChara& chara : g_CharaList)
        if (chara.m_nSerial == serial && !chara.m_bRemoved) return &chara;
    return nullptr;
}
