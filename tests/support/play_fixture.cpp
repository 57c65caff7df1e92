/*
 * Turns a text grid into the global stage data, runs the play scene's set-up on it and captures
 * the window messages that result. The layout has to be in g_StageData before the scene sets the
 * stage up, and the recorder has to own the window handles before that too, so that messages sent
 * during set-up are caught. The scene, character lists, block map and window handles are
 * process-wide globals, so teardown empties or restores them for the next test.
 */
#include "support/play_fixture.h"

#include "app/app_globals.h"
#include "app/input.h"
#include "app/main_window.h"
#include "data/database/runtime_tables.h"
#include "data/stage/stage_data.h"
#include "host/messages.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"

namespace testplay {

// The hero's cell must lie inside the grid, as nothing here checks it. OpenStage(5, 3, 1, 1, 2)
// gives the rows ".....", ".H..." and "#####".
StageLayout OpenStage(std::int32_t columns, std::int32_t rows, std::int32_t heroColumn, std::int32_t heroRow,
                    std::int32_t floorRow, std::int32_t level) {
    StageLayout stage;
    stage.grid.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), '.'));
    if (floorRow >= 0) stage.grid[static_cast<std::size_t>(floorRow)] = std::string(static_cast<std::size_t>(columns), '#');
    // Written after the floor, so a hero placed on floorRow replaces that one block and leaves a
    // gap in the floor.
    stage.grid[static_cast<std::size_t>(heroRow)][static_cast<std::size_t>(heroColumn)] = 'H';
    stage.level = level;
    return stage;
}

cCharaData HeroDef() {
    cCharaData def;
    def.m_strName = "hero";
    def.m_nKind = 0;
    def.m_nImage = 1;  // a hero without an image is no hero to the stage
    def.m_nFacing = 1;
    def.m_nMaxHP = 10;
    return def;
}

cCharaData CharaDef(std::int32_t maxHP) {
    cCharaData def;
    def.m_strName = "chara";
    def.m_nKind = 1;
    def.m_nHeldItem = -1;
    def.m_nMaxHP = maxHP;
    return def;
}

MainWindowRecorder::MainWindowRecorder() {
    m_hWnd = host::CreateWindowHandle(&Proc, this);
    // The exchanges keep the earlier handles, so a recorder made inside another's scope gives them
    // back when it ends.
    m_hPrevWnd = g_hWnd.exchange(m_hWnd);
    m_hPrevMainWnd = g_hMainWnd.exchange(m_hWnd);
}

MainWindowRecorder::~MainWindowRecorder() {
    // The globals are switched back before the window is destroyed, so they do not go on naming a
    // dead handle.
    g_hWnd.store(m_hPrevWnd);
    g_hMainWnd.store(m_hPrevMainWnd);
    host::DestroyWindowHandle(m_hWnd);
}

LRESULT MainWindowRecorder::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<MainWindowRecorder*>(host::GetWindowUserData(hwnd));
    if (!self) return 0;
    self->m_Messages.push_back({message, wParam, lParam});
    if (message == WM_NAME_ENTRY) {
        if (cPlayScene* scene = g_pPlayScene.load(); scene && self->m_bAnswerName)
            scene->m_strRankName = self->m_strName;
        // Set even when no scene exists or no answer was given, so the request still counts as
        // finished.
        g_bNameEntryDone = 1;
    } else if (message >= WM_STAGE_DIALOG && message <= WM_SAVE_REPLAY) {
        g_bDialogChosen = 1;
        g_bDialogDone = 1;
    }
    return 0;
}

// Dispatching runs Proc, which appends to m_Messages. The returned reference is to that live list,
// so later messages show up in it and Clear empties it.
const std::vector<Message>& MainWindowRecorder::Messages() {
    MSG msg;
    while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) host::DispatchMessage(msg);
    return m_Messages;
}

std::int32_t MainWindowRecorder::Count(UINT message, WPARAM wParam) {
    std::int32_t n = 0;
    for (const Message& m : Messages()) n += m.message == message && m.wParam == wParam;
    return n;
}

std::int32_t MainWindowRecorder::Count(UINT message) {
    std::int32_t n = 0;
    for (const Message& m : Messages()) n += m.message == message;
    return n;
}

void MainWindowRecorder::Clear() {
    // Takes the queued posts first; otherwise they would turn up in the next count as if they were
    // new.
    Messages();
    m_Messages.clear();
}

void PlayFixture::BuildStage(const StageLayout& layout) {
    cStageData& stage = g_StageData;
    stage.SetDefault();
    stage.m_dGravity = layout.gravity;
    stage.m_nHitLevel = layout.level;
    stage.m_bStartBanner = 0;
    const std::int32_t rows = static_cast<std::int32_t>(layout.grid.size());
    // The first row sets the width for all rows; an empty grid gives 0 columns without touching
    // grid[0].
    const std::int32_t columns = rows ? static_cast<std::int32_t>(layout.grid[0].size()) : 0;
    stage.m_nMapWidth = columns;
    stage.m_nMapHeight = rows;
    stage.m_nBorderX = columns * 32;
    stage.m_nBorderY = rows * 32;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            const char cell = layout.grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (cell == 'H') {
                cCharaData hero = HeroDef();
                hero.m_nCol = static_cast<std::int16_t>(c);
                hero.m_nRow = static_cast<std::int16_t>(r);
                stage.m_Charas.push_back(hero);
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
    stage.m_bLoaded = 1;
}

// The comma expression fills g_StageData while the argument is evaluated, before the other
// constructor creates the recorder and the scene.
PlayFixture::PlayFixture(const StageLayout& layout) : PlayFixture((BuildStage(layout), LoadedStage{})) {}

PlayFixture::PlayFixture(LoadedStage) {
    InitLog("Report_Game.txt");
    if (g_Input.empty()) g_Input.resize(1);
    // The effect rows start-up builds from the databases: a character's
    // appearance, death and commanded effects copy them.
    BuildEffectRows();
    m_pScene = new cPlayScene();
    // Published before SetStage, so code that looks the scene up through the global during set-up
    // finds this one.
    g_pPlayScene.store(m_pScene);
    m_pScene->SetStage(0, 1);
    // The judgements read the sub-step; tests call them outside a frame.
    m_pScene->m_nSubStep = 1;
}

PlayFixture::~PlayFixture() {
    // The shots first, as a stage's set-up does: they leave their targets' lists.
    m_pScene->ClearShots();
    g_CharaList.clear();
    g_ItemList.clear();
    Player.clear();
    g_BlockMap.Clear();
    g_pPlayScene.store(nullptr);
    delete m_pScene;
}

cChara& PlayFixture::AddChara(const cCharaData& def, std::int32_t column, std::int32_t row) {
    cChara chara;
    // Shifting by 5 multiplies by the 32-pixel cell size and the 16 adds half a cell: column 3
    // gives 13 * 32 + 16 = 432, the middle of the cell that CellX(3) starts at 416.
    chara.Init(m_pScene->m_nNextSerial++, def, nullptr, ((column + 10) << 5) | 16, ((row + 10) << 5) | 16, 0);
    chara.PlaceAtCell(column, row);
    chara.UpdateDrawRect();
    g_CharaList.push_back(chara);
    // The list holds a copy, so the layer list and the caller must get that element and not the
    // local, which ends with this call.
    cChara& placed = g_CharaList.back();
    m_pScene->JoinLayerList(placed);
    return placed;
}

}  // namespace testplay
