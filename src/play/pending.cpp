#include "play/pending.h"

#include "flow/effects.h"
#include "flow/flow_runner.h"
#include "play/chara_base.h"
#include "play/play_scene.h"

void DoFlowChange(cCharaBase&, const cEdCommand&, bool) {}

void cCharaBase::Draw(SurfaceData&, std::int32_t) {}

namespace {
std::int32_t g_nDarknessBuilds = 0;
}
void cPlayScene::BuildDarkness() { ++g_nDarknessBuilds; }
std::int32_t PendingDarknessBuilds() { return g_nDarknessBuilds; }
void cPlayScene::StageEnd() {}

void cEffect::InitHit(std::int32_t, const RectD&, const RectD&, std::int32_t) {}
void cCharaEffect::Start(std::int32_t, std::int32_t, std::int32_t) {}

cPopup IconPopup(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    cPopup popup;
    popup.m_nKind = 2;
    return popup;
}
