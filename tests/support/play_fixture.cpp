#include "support/play_fixture.h"

#include "app/input.h"
#include "data/stage/stage_data.h"
#include "platform/base/log.h"

namespace testplay {

StageSpec OpenStage(std::int32_t columns, std::int32_t rows, std::int32_t heroColumn, std::int32_t heroRow,
                    std::int32_t floorRow, std::int32_t level) {
    StageSpec stage;
    stage.grid.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
    if (floorRow >= 0) stage.grid[static_cast<std::size_t>(floorRow)] = std::string(static_cast<std::size_t>(columns), '#');
    stage.grid[static_cast<std::size_t>(heroRow)][static_cast<std::size_t>(heroColumn)] = 'H';
    stage.level = level;
    return stage;
}

cCharaData HeroDef() {
    cCharaData def;
    def.m_strName = "hero";
    def.m_nKind = 0;
    def.m_nFacing = 1;
    def.m_nMaxHP = 10;
    return def;
}

cCharaData CharaDef(std::int32_t maxHP) {
    cCharaData def;
    def.m_strName = "chara";
    def.m_nKind = 1;
    def.m_nMaxHP = maxHP;
    return def;
}

PlayFixture::PlayFixture(const StageSpec& spec) {
    InitLog("Report_Game.txt");
    if (g_Input.empty()) g_Input.resize(1);
    cStageData& stage = g_StageData;
    stage.SetDefault();
    stage.m_dGravity = spec.gravity;
    stage.m_nHitLevel = spec.level;
    stage.SetHitJudgeLevel(spec.level);
    const std::int32_t rows = static_cast<std::int32_t>(spec.grid.size());
    const std::int32_t columns = rows ? static_cast<std::int32_t>(spec.grid[0].size()) : 0;
    stage.m_nMapWidth = columns;
    stage.m_nMapHeight = rows;
    stage.m_nBorderX = columns * 32;
    stage.m_nBorderY = rows * 32;
    std::int32_t heroColumn = 0, heroRow = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const char cell = spec.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (cell == 'H') {
                heroColumn = c;
                heroRow = r;
            } else if (cell == '#') {
                cBlockData block;
                block.m_nCol = static_cast<std::int16_t>(c);
                block.m_nRow = static_cast<std::int16_t>(r);
                block.m_nImage = 1;
                block.m_nSolid = 1;
                stage.m_Blocks.push_back(block);
            }
        }
    }

    m_pScene = new cPlayScene();
    g_pPlayScene.store(m_pScene);
    SetUpScrollAxes(stage, m_pScene->m_ScrollX, m_pScene->m_ScrollY);
    m_pScene->m_bAutoScrollX = stage.m_bAutoScrollX;
    m_pScene->m_bAutoScrollY = stage.m_bAutoScrollY;
    m_pScene->m_nAutoScrollX = stage.m_nAutoScrollX;
    m_pScene->m_nAutoScrollY = stage.m_nAutoScrollY;
    g_BlockMap.Reset(m_pScene->m_ScrollX.m_nCells, m_pScene->m_ScrollY.m_nCells, m_pScene->m_ScrollX.m_nShift);
    g_BlockMap.PlaceBlocks(stage, 10);

    // The player as the stage set-up places the hero.
    Player.clear();
    Player.resize(1);
    cPlayer& hero = Player[P1];
    hero.InitStage(m_pScene->m_nNextSerial++, HeroDef(), ((heroColumn + 10) << 5) | 16,
                   ((heroRow + 10) << 5) | 16);
    hero.PlaceAtCellX(heroColumn);
    hero.PlaceAtCellY(heroRow);
    hero.m_Anim.Set(hero.m_bFlying ? 2 : 0, true);
    cScroll &x = m_pScene->m_ScrollX, &y = m_pScene->m_ScrollY;
    x.m_dPos = hero.m_dX - 320 + hero.m_nWidth / 2;
    x.Clamp();
    y.m_dPos = hero.m_dY - 240 + hero.m_nHeight / 2;
    y.Clamp();
    hero.UpdateDrawRect();
    m_pScene->JoinLayerList(hero);
    // Every sub-step judges shots, as a stage without a limit does.
    m_pScene->m_AttackSteps.assign(static_cast<std::size_t>(stage.m_nSubSteps), 1);
    m_pScene->m_nSubStep = 1;
}

PlayFixture::~PlayFixture() {
    g_CharaList.clear();
    g_ItemList.clear();
    Player.clear();
    g_BlockMap.Clear();
    g_pPlayScene.store(nullptr);
    delete m_pScene;
}

cChara& PlayFixture::AddChara(const cCharaData& def, std::int32_t column, std::int32_t row) {
    cChara chara;
    chara.Init(m_pScene->m_nNextSerial++, def, nullptr, ((column + 10) << 5) | 16, ((row + 10) << 5) | 16, 0);
    chara.PlaceAtCell(column, row);
    chara.UpdateDrawRect();
    g_CharaList.push_back(chara);
    cChara& placed = g_CharaList.back();
    m_pScene->JoinLayerList(placed);
    return placed;
}

}  // namespace testplay
