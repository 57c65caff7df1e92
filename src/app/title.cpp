/*
 * Runs the title menu and its list of saved games, and prepares the play or mode that the player
 * picks. Init loads the bitmaps, collects the enabled entries and builds the menu surface; after
 * the fade-in, state 1 is Menu, state 2 is SelectSlot and state 3 is the fade-out. Decide does not
 * switch modes itself: it fills in the play kind and m_nNextMode and sets state 3. Menu and slot
 * list each have their own level of g_MenuCursor, pushed and popped as the list opens and closes.
 */
#include "app/title.h"

#include <algorithm>

#include "app/app_globals.h"
#include "app/dialog_request.h"
#include "app/game_main.h"
#include "app/input.h"
#include "app/main_window.h"
#include "app/menu_items.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "app/scene_surfaces.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"

std::int32_t g_nTitleMenuX = 192, g_nTitleMenuY = 240;
std::int32_t g_nSlotListX = 152, g_nSlotListY = 160;

namespace {

constexpr std::int32_t kBackground = 47, kMenuPictures = 48, kCursors = 49, kWindow = 45;
constexpr std::int32_t kRow = 32;
constexpr std::int32_t kSlotRow = 16;
constexpr std::int32_t kSlotLinesShown = 10;

bool PictureMenu() { return g_SystemData.m_bPictureMenu != 0; }

// The ranking switch of the play about to start: that play kind's entry.
void TakeRankingSwitch(std::int32_t playKind) {
    g_GameMain.m_bModeRanking = VecAt(g_SystemData.m_RankingKinds, playKind).m_bEnabled;
}

}  // namespace

cTitle::cTitle() : cScene(0) {
    SetStates({static_cast<Handler>(&cTitle::Menu), static_cast<Handler>(&cTitle::SelectSlot)});
}

cTitle::~cTitle() {
    ReleaseSceneBitmaps(kTitleSurfaces);
    ReleaseSceneSurfaces();
}

void cTitle::Init() {
    // The bitmaps must be loaded before the lines below, which read the menu picture's width and
    // draw with the window bitmap.
    BeginMenuScene(0, kTitleSurfaces);

    m_nEntries = TakeEnabledItems(g_SystemData.m_TitleMenu, m_Kinds);

    // Back from the options the cursor stands on the options entry; a kind
    // that is not listed stays as the row, which the first move wraps.
    const std::int32_t entry = g_GameMain.m_nTitleEntry;
    // With kinds 0, 2 and 6 enabled, entry 6 gives row 2. Only the first m_nEntries elements are
    // searched, since the rest of the array is not part of the menu.
    const auto found = std::find(m_Kinds.begin(), m_Kinds.begin() + m_nEntries, entry);
    g_MenuCursor.m_pCurrent->nRow =
        found != m_Kinds.begin() + m_nEntries ? static_cast<std::int32_t>(found - m_Kinds.begin()) : entry;

    // The pictures stand 32 to the right of the menu's edge, hence 288 and not 320: a width of 256
    // gives x 160, and the pictures run from 192 to 448, centred on 320.
    if (PictureMenu()) g_nTitleMenuX = 288 - VecAt(g_SurfaceTable, kMenuPictures).nWidth / 2;
    Layout();
    m_nStep = 0;
}

void cTitle::Layout() {
    std::int32_t width = 0;
    if (PictureMenu()) {
        width = VecAt(g_SurfaceTable, kMenuPictures).nWidth + 32;
    } else {
        std::int32_t longest = 0;
        for (std::int32_t i = 0; i < m_nEntries; ++i)
            longest = std::max(longest, StrCountChars(VecAt(g_SystemData.m_TitleMenu, m_Kinds[i]).m_strText));
        // A column of 32 on the left, where the text starts, and 2 for the window's margin: a
        // longest text of 6 characters gives 226.
        width = longest * kRow + 34;
    }
    if (!MakeSceneSurface(width, m_nEntries * kRow + 2, 1)) return;
    DrawMenu();
}

void cTitle::DrawMenu() {
    if (g_SceneSurfaces.empty()) return;
    SurfaceData& menu = SceneSurface();
    if (PictureMenu()) {
        // The pictures are drawn with their colour key, so without this fill their transparent
        // pixels would keep whatever the surface held before.
        DDFillRect(menu, 0, 0, menu.nWidth, menu.nHeight, 0);
        const std::int32_t pictureWidth = VecAt(g_SurfaceTable, kMenuPictures).nWidth;
        // The target row follows the position in the menu, the source row the kind: kind 5 listed
        // third is read at y 160 and drawn at y 64.
        for (std::int32_t i = 0; i < m_nEntries; ++i)
            DrawPictureOn(menu, 32, kRow * i, pictureWidth, kRow, kMenuPictures, 0, m_Kinds[i] * kRow);
        return;
    }
    FxWindowBox(menu, 1, 1, menu.nWidth - 2, menu.nHeight - 2, VecAt(g_SurfaceTable, kWindow), 1, 240);
    for (std::int32_t i = 0; i < m_nEntries; ++i)
        g_FontTable[3].Draw(menu, 32, kRow * i, VecAt(g_SystemData.m_TitleMenu, m_Kinds[i]).m_strText);
}

void cTitle::Draw() {
    // The background covers the whole back buffer, which also wipes the cursor of the frame
    // before.
    DDBlt(g_sdBack, 0, 0, 640, 480, VecAt(g_SurfaceTable, kBackground), 0, 0, DDBLTFAST_NOCOLORKEY);
    if (!g_SceneSurfaces.empty()) {
        SurfaceData& menu = SceneSurface();
        DDBlt(g_sdBack, g_nTitleMenuX, g_nTitleMenuY, menu.nWidth, menu.nHeight, menu, 0, 0, DDBLTFAST_SRCCOLORKEY);
    }
    AnimatePalette();
}

std::int32_t cTitle::FadeIn() {
    // Draw only copies the menu surface, so at 8 bits, where the menu is rendered again at each
    // fade step, that must come first.
    if (g_nBitCount == 8) DrawMenu();
    Draw();
    if (FadeInStep()) m_nState = 1;
    return 1;
}

std::int32_t cTitle::Menu() {
    const cInput& input = VecAt(g_Input, 0);
    // The cursor moves before the button is tested, so a press in the same frame acts on the new
    // row.
    g_MenuCursor.MoveGrid(input.m_wDir, g_nTitleMenuX, g_nTitleMenuY, 0, kRow, 1, m_nEntries);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        // Init may have left the number of an unlisted kind as the row: 6 in a menu of 3 entries
        // becomes 2 here, which keeps the index inside the listed kinds.
        const std::int32_t row = std::clamp(g_MenuCursor.m_pCurrent->nRow, 0, m_nEntries - 1);
        const std::int32_t kind = m_Kinds[static_cast<std::size_t>(row)];
        // Init looks this up to put the cursor back on the same entry when the title returns.
        g_GameMain.m_nTitleEntry = kind;
        host::TraceF("title %d", kind);
        Decide(kind);
        return 1;
    }
    Draw();
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 32, 32, kCursors, 0, 0);
    return 1;
}

void cTitle::Decide(std::int32_t kind) {
    switch (kind) {
        case 0:
            g_GameMain.m_nPlayKind = 0;
            TakeRankingSwitch(0);
            ResetPlayData();
            g_GameMain.m_nNextMode = 1;
            m_nState = 3;
            return;
        case 1:
            g_GameMain.m_nPlayKind = 0;
            TakeRankingSwitch(0);
            // The slot list gets a level of its own, so the menu's row is kept underneath for a
            // cancel.
            g_MenuCursor.Push(0);
            m_nState = 2;
            // Step 0 makes SelectSlot set up its list on its first frame.
            m_nStep = 0;
            return;
        case 2:
            g_GameMain.m_nPlayKind = 1;
            TakeRankingSwitch(1);
            if (!g_PlayData.LoadChallenge()) g_PlayData.Clear();
            // The records, loaded or new, are as many as the challenge has
            // stages, so that no stage line reads past them.
            g_PlayData.Normalize();
            g_GameMain.m_nNextMode = 3;
            m_nState = 3;
            return;
        case 3:
            g_GameMain.m_nPlayKind = 2;
            TakeRankingSwitch(2);
            // Without a started file the state stays 1 and the menu goes on.
            if (OpenStageFile()) {
                host::TraceF("enter %s", g_strStageFileName.c_str());
                g_GameMain.m_nNextMode = 4;
                m_nState = 3;
            }
            return;
        case 4:
            g_GameMain.m_nPlayKind = 3;
            TakeRankingSwitch(3);
            if (OpenReplayFile()) {
                host::TraceF("enter %s", g_strStageFileName.c_str());
                g_GameMain.m_nNextMode = 4;
                m_nState = 3;
            }
            return;
        case 5:
            g_GameMain.m_nNextMode = 5;
            m_nState = 3;
            return;
        // The message is only posted: the state does not change, and the menu keeps running until
        // the window closes.
        case 6: host::PostMessage(g_hWnd, WM_CLOSE, 0, 0); return;
        default: return;
    }
}

std::int32_t cTitle::SelectSlot() {
    // Done once per opening: the slots are read here and not on every frame, and the cursor and
    // scroll position start at the top.
    if (m_nStep == 0) {
        *g_MenuCursor.m_pCurrent = CursorLevel{};
        m_nListTop = 0;
        m_nStep = 1;
        LoadSaveSlots(g_SaveSlots);
    }
    if (m_nStep != 1) return 1;
    const std::int32_t slots = VecSize(g_SaveSlots);
    m_nListLines = std::min(slots, kSlotLinesShown);
    const cInput& input = VecAt(g_Input, 0);
    g_MenuCursor.MoveList(input.m_wDir, 1, m_nListTop, g_nSlotListY, kSlotRow, g_nSlotListX, m_nListLines, slots, 1);
    PlayCursorSe(input.m_wDir, 3, 0);
    if (input.m_wButton & 1) {
        const std::int32_t slot = g_MenuCursor.m_pCurrent->nRow;
        // A slot whose file cannot be read counts as empty: the list stays.
        if (!VecAt(g_SaveSlots, slot).m_bUsed || !g_PlayData.LoadSlot(slot)) {
            PlaySE(3);
            return 1;
        }
        PlaySE(1);
        // LoadSlot has already filled g_PlayData, so only the mode change is left to do.
        g_GameMain.m_nNextMode = 1;
        m_nState = 3;
        return 1;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        // The menu's level must be current again before Menu runs, or it would move the slot
        // list's cursor.
        g_MenuCursor.Pop(1);
        m_nState = 1;
        // Back to step 0, so that opening the list again reads the slots anew.
        m_nStep = 0;
        return 1;
    }
    // This frame does not call Draw, so the menu is absent while the slot list is open.
    DDBlt(g_sdBack, 0, 0, 640, 480, VecAt(g_SurfaceTable, kBackground), 0, 0, DDBLTFAST_NOCOLORKEY);
    AnimatePalette();
    DrawSaveSlots(g_sdBack, g_nSlotListX, g_nSlotListY, g_SaveSlots, m_nListTop, m_nListLines);
    const CursorLevel& level = *g_MenuCursor.m_pCurrent;
    DrawPicture(level.nX, level.nY, 16, 16, kCursors, 64, 0);
    return 1;
}

// The result comes back from the call itself, so Decide can test it at once.
bool cTitle::OpenStageFile() { return SendDialogRequest(WM_STAGE_DIALOG); }
