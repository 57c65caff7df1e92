#include "play/pending.h"

#include "flow/flow_runner.h"
#include "flow/wait_state.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cPlayScene::StepShots() {}

void cPlayScene::ResetPlay() {}
bool cPlayScene::LoseLife(cSaveData&) { return true; }
void cPlayScene::StageEnd() {}
void cPlayScene::RunMiss() {}
std::int32_t cPlayScene::StateStageEnd() {
    DrawFrame(0, 1, 0, 1);
    return 1;
}
std::int32_t cPlayScene::StateMissMenu() {
    DrawFrame(0, 1, 0, 1);
    return 1;
}
std::int32_t CheckReplayKeys() { return 0; }

void cWaitState::Set(std::int32_t mode, std::int32_t keyWait, std::int32_t length, std::int32_t chained) {
    m_nLength = length;
    m_nMode = mode;
    m_bKeyWait = keyWait;
    m_nCounter = 0;
    m_nDelay = keyWait && mode == 1 && !chained ? 10 : 0;
}

void cShot::Draw(SurfaceData&, std::int32_t) {}
void cItem::Draw(SurfaceData&, std::int32_t) {}

cCharaBase* FindCharaById(std::int32_t serial) {
    for (cPlayer& player : Player)
        if (player.m_nSerial == serial && !player.m_bRemoved) return &player;
    for (cChara& chara : g_CharaList)
        if (chara.m_nSerial == serial && !chara.m_bRemoved) return &chara;
    return nullptr;
}
