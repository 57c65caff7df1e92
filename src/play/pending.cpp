#include "play/pending.h"

#include "flow/effects.h"
#include "flow/flow_runner.h"
#include "flow/wait_state.h"
#include "play/chara_base.h"
#include "play/item.h"
#include "play/play_scene.h"
#include "play/shot.h"

void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cPlayScene::StepShots() {}

void cWaitState::Set(std::int32_t mode, std::int32_t keyWait, std::int32_t length, std::int32_t chained) {
    m_nLength = length;
    m_nMode = mode;
    m_bKeyWait = keyWait;
    m_nCounter = 0;
    m_nDelay = keyWait && mode == 1 && !chained ? 10 : 0;
}

void cShot::Draw(SurfaceData&, std::int32_t) {}
void cItem::Draw(SurfaceData&, std::int32_t) {}

void cEffect::InitHit(std::int32_t, const RectD&, const RectD&, std::int32_t) {}
void cCharaEffect::Start(std::int32_t, std::int32_t, std::int32_t) {}
std::int32_t cCharaEffect::Step() { return 0; }

std::int32_t cPopup::Draw(SurfaceData&, std::int32_t) { return 1; }
std::int32_t cEffect::Draw(SurfaceData&, std::int32_t) { return 1; }
std::int32_t cPicture::Draw(SurfaceData&, std::int32_t, std::int32_t) { return 0; }

std::int32_t cPlayScene::ScrEffectMove(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectShakeX(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectShakeY(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectSplitX(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectSplitY(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectWaveX(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectWaveY(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectBlink(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectRotate(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectCircle(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectZoom(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectLens(std::int32_t) { return 1; }
std::int32_t cPlayScene::ScrEffectMosaic(std::int32_t) { return 1; }

cPopup IconPopup(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    cPopup popup;
    popup.m_nKind = 2;
    return popup;
}

cPopup ExtraLifePopup(std::int32_t) {
    cPopup popup;
    popup.m_nKind = 3;
    return popup;
}
