#include "play/play_scene.h"

#include "play/chara_base.h"

cPlayScene::cPlayScene() : cScene(4) {
    m_LayerLists.resize(kLayerCount);
    m_ShotLayers.resize(kLayerCount);
    m_StageVars.assign(kStageVarCount, 0);
    m_ActivationGroups.assign(kActivationGroups, 0);
    m_ColorFlash = cColorFlash{};
}

cPlayScene::~cPlayScene() = default;
