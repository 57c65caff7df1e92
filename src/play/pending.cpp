#include "play/pending.h"

#include "flow/flow_runner.h"
#include "flow/wait_state.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/shot.h"

void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cWaitState::Set(std::int32_t mode, std::int32_t keyWait, std::int32_t length, std::int32_t chained) {
    m_nLength = length;
    m_nMode = mode;
    m_bKeyWait = keyWait;
    m_nCounter = 0;
    m_nDelay = keyWait && mode == 1 && !chained ? 10 : 0;
}

std::int32_t cShot::SwordStep() { return 1; }
void cItem::Draw(SurfaceData&, std::int32_t) {}

