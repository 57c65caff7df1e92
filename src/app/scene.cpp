/*
 * Drives a scene as a table of handlers indexed by m_nState. Run refreshes the input, initialises
 * the scene while the state is -1, then calls the current handler. A finished fade-in moves to
 * state 1, and a finished fade-out hands the game over to the next mode.
 */
#include "app/scene.h"

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/input.h"
#include "platform/base/checked.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"

// The scene's own handlers start at index 1, which FadeIn relies on; with one of them, fade-out is
// state 2.
void cScene::SetStates(std::initializer_list<Handler> own) {
    m_StateTable.clear();
    m_StateTable.push_back(&cScene::CallFadeIn);
    m_StateTable.insert(m_StateTable.end(), own.begin(), own.end());
    m_StateTable.push_back(&cScene::CallFadeOut);
}

std::int32_t cScene::Run() {
    cInput& input = VecAt(g_Input, 0);
    input.Repeat();
    input.TriggerButtons(m_nTriggerMask);
    if (m_nState == -1) {
        try {
            Init();
        } catch (const char* text) {
            ErrLogAndClose(g_hWnd, "%s", text);
        }
        // Leaving -1 keeps Init from running again; handler 0 runs in this same call.
        m_nState = 0;
        m_nStep = 0;
    }
    const Handler handler = VecAt(m_StateTable, m_nState);
    return handler ? (this->*handler)() : 0;
}

namespace {
// The palette a fade writes at 8 bits, blended from the saved one.
ColorTable g_FadeEntries;
}  // namespace

bool cScene::FadeInStep() {
    return FxFadeIn(g_FadeEntries, 0, 255, 0, 0, 0, g_GameMain.m_nFadeStep, g_SavedPalette, false);
}

bool cScene::FadeOutStep() {
    return FxFadeOut(g_FadeEntries, 0, 255, 0, 0, 0, g_GameMain.m_nFadeStep, g_SavedPalette, false);
}

void cScene::HandOver() {
    DDClear(g_sdBack, 16);
    g_MenuCursor.Reset();
    g_GameMain.m_nPrevMode = m_nMode;
    g_GameMain.m_nMode = g_GameMain.m_nNextMode;
}

std::int32_t cScene::FadeIn() {
    Draw();
    if (FadeInStep()) m_nState = 1;
    return 1;
}

std::int32_t cScene::FadeOut() {
    if (FadeOutStep()) HandOver();
    return 1;
}

cEmptyScene::cEmptyScene(std::int32_t mode) : cScene(mode) {
    SetStates({static_cast<Handler>(&cEmptyScene::Idle)});
}
