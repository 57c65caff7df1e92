// The states around play: the stage-start banner, the pause menu, the miss
// and its menu, and game over.
#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/input.h"
#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "host/window/frame_seams.h"
#include "data/system/system_menu.h"
#include "platform/base/main_window.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "platform/display/surface_table.h"
#include "platform/sound/sound.h"
#include "app/replay.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {
// Each state method runs once per call, draws its own picture and moves play on by writing
// m_nState, with m_nStep telling a menu's first call from the later ones. RunMiss draws nothing:
// it chooses between a fresh stage start, the miss menu and game over. Both menus share the global
// cursor and follow the same order: reset the row, filter the input, move the cursor, act on the
// row, then draw over the held frame. A stage that starts again goes through SetStage before state
// 1 is entered, and leaving play sets state 7.
constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
// One sheet holds all the wording used here: the start banner at y 0, its title-entry-4 form at y
// 32, the game-over words at y 96 and the digits from y 128.
SurfaceData& Word() { return VecAt(g_SurfaceTable, 51); }

// The held frame under a menu of lines system texts from first, with the
// cursor where it stands.
void DrawMenuOverPlay(cPlayScene& scene, std::int32_t x, std::int32_t first, std::int32_t lines) {
    // The order is the layering: the frame first, then the text, then the cursor, each covering
    // what came before. The cursor's nX and nY come from the caller's MoveGrid, so x here must be
    // the value passed there or the cursor and the lines part.
    scene.DrawFrame(0, 1, 0, 1);
    DrawMenu(g_sdBack, x, 272, first, lines, 1);
    const CursorLevel& cursor = *g_MenuCursor.m_pCurrent;
    DDBlt(g_sdBack, cursor.nX, cursor.nY, 16, 16, VecAt(g_SurfaceTable, 49), 64, 0, kKeyed);
}
}  // namespace

// 80 calls with the banner switch on, 79 of them showing it.
std::int32_t cPlayScene::StateStart() {
    DrawHeld();
    if (g_StageData.m_bStartBanner && !(g_bEditorLink.load() && g_bTestPlay)) {
        // The counter is compared before it is raised, so values 0 to 78 show the banner and the
        // call that finds 79 falls through to start play. With the switch off, or in a test play
        // linked to the editor, the first call falls through.
        if (m_nCounter++ < 79) {
            if (g_GameMain.m_nTitleEntry == 4) {
                DDBlt(g_sdBack, 256, 224, 128, 32, Word(), 0, 32, kKeyed);
            } else {
                DDBlt(g_sdBack, 256, 224, 128, 32, Word(), 0, 0, kKeyed);
                // The words end at x 256 + 128 = 384, which is where the part number begins.
                DDDrawNumber(g_sdBack, 384, 224, 32, 32, Word(), 0, 128, kKeyed, g_PlayData.m_nPart, 0, 0);
            }
            return 1;
        }
    }
    cPlayer& hero = VecAt(Player, P1);
    hero.m_Anim.Set(hero.m_bFlying ? 2 : 0, true);
    // Put back to 0 so that the next stage start counts its banner from the beginning.
    m_nCounter = 0;
    m_nState = 2;
    return 1;
}

std::int32_t cPlayScene::StatePause() {
    if (CheckReplayKeys()) return 1;
    // The first call puts the cursor on row 1, which resumes in both menus, and then goes on to
    // read input in the same call. A step above 1 leaves the menu idle: no input is read and
    // nothing is drawn.
    if (m_nStep == 0) {
        g_MenuCursor.m_pCurrent->nRow = 1;
        m_nStep = 1;
    } else if (m_nStep > 1) {
        return 1;
    }
    const bool freePlay = g_GameMain.m_nTitleEntry == 3;
    // The lines are system texts from 19 on: 19 to 21 with three lines, where the last restarts
    // the stage, and 19 and 20 with two.
    const std::int32_t lines = freePlay ? 3 : 2;
    cInput& input = VecAt(g_Input, 0);
    input.Repeat();
    // Mask 3 covers bit 1, decide, and bit 2, cancel. Without the one-shot filter a button held
    // from before would choose at once.
    input.TriggerButtons(3);
    const std::int32_t x = GetMenuX(320, 19, lines, 1);
    g_MenuCursor.MoveGrid(input.m_wDir, x, 272, 0, 16, 1, lines);
    PlayCursorSe(input.m_wDir, 2, 0);
    // Read after MoveGrid, so a direction and decide arriving together act on the row just
    // reached.
    const std::int32_t row = g_MenuCursor.m_pCurrent->nRow;
    // Relies on m_nSavedState having been filled before the pause was entered; the step is a
    // parameter because not every way back takes up the saved one.
    const auto resume = [&](std::int32_t step) {
        m_nState = m_nSavedState;
        m_nStep = step;
    };
    const auto quit = [&] {
        m_nState = 7;
        g_GameMain.m_nNextMode = 0;
        // The cursor object is shared, so it leaves with the title entry as its row and not with
        // the row of this menu.
        g_MenuCursor.m_pCurrent->nRow = g_GameMain.m_nTitleEntry;
        m_nStep = 0;
    };
    // Decide is tested first and wins when both buttons arrive in one call.
    if (input.m_wButton & 1) {
        PlaySE(1);
        if (freePlay) {
            if (row == 1) {
                resume(m_nSavedStep);
                m_bWaitRelease = 1;
            } else if (row == 2) {
                m_bWaitRelease = 1;
                // The starting values go back before SetStage builds the stage, so the new start
                // sees them and not what play had changed.
                g_PlayData.RestoreVariables(1);
                SetStage(1, 0);
                m_nStep = 0;
                m_nState = 1;
            } else {
                m_nState = 7;
                // A test play has no title to return to: the main window is asked to close, and
                // the next mode and the cursor stay as they are.
                if (g_bTestPlay) {
                    PostCloseToMainWindow();
                } else {
                    g_GameMain.m_nNextMode = 0;
                    g_MenuCursor.m_pCurrent->nRow = g_GameMain.m_nTitleEntry;
                    m_nStep = 0;
                }
            }
        } else if (row != 0) {
            resume(m_nSavedStep);
        } else {
            quit();
        }
    } else if (input.m_wButton & 2) {
        PlaySE(2);
        if (freePlay) {
            resume(m_nSavedStep);
        } else {
            resume(0);
            m_bWaitRelease = 1;
        }
    }
    // Reached after a choice as well, so the menu is still drawn in the call that leaves it.
    DrawMenuOverPlay(*this, x, 19, lines);
    return 1;
}

cInput& cPlayScene::MenuKeys() {
    cInput& input = VecAt(g_Input, 0);
    input.TriggerButtons(3);
    input.Repeat();
    return input;
}

// A replay's miss plays the stage again from the values it started with and
// loses no life.
void cPlayScene::RunMiss() {
    host::Trace("miss");
    // Title entry 4 is the replay. It skips LoseLife and the miss menu and goes straight to the
    // new start.
    if (g_GameMain.m_nTitleEntry == 4) {
        g_PlayData.RestoreVariables(1);
    } else {
        // Tested before anything is restored: with no life left, game over begins with the
        // variables as the miss found them.
        if (!LoseLife(g_PlayData)) {
            m_nState = 6;
            return;
        }
        // The variables and the score go back; the switches stay as play set
        // them.
        g_PlayData.RestoreVariables(0);
        if (g_GameMain.m_nPlayKind == 0 && g_SystemData.m_bMissMenu) {
            // Step 0 makes the menu set its cursor on its first call. SetStage is left to the
            // retry row, so giving up builds no stage.
            m_nStep = 0;
            m_nState = 5;
            return;
        }
    }
    SetStage(1, 0);
    m_nState = 1;
}

// Retry, or back to the world map having given up; there is no cancel.
std::int32_t cPlayScene::StateMissMenu() {
    if (CheckReplayKeys()) return 1;
    if (m_nStep == 0) {
        // Starts on retry; this menu has system texts 22 and 23, row 0 being the first of them.
        g_MenuCursor.m_pCurrent->nRow = 0;
        m_nStep = 1;
    } else if (m_nStep > 1) {
        return 1;
    }
    cInput& input = MenuKeys();
    const std::int32_t x = GetMenuX(320, 22, 2, 1);
    g_MenuCursor.MoveGrid(input.m_wDir, x, 272, 0, 16, 1, 2);
    PlayCursorSe(input.m_wDir, 2, 0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        if (g_MenuCursor.m_pCurrent->nRow == 0) {
            SetStage(1, 0);
            m_nState = 1;
        } else {
            // Marks the stage as given up before leaving with next mode 1, the world map, where
            // quitting from the pause menu uses mode 0.
            g_PlayData.m_bGaveUp = 1;
            g_GameMain.m_nNextMode = 1;
            g_MenuCursor.m_pCurrent->nRow = g_GameMain.m_nTitleEntry;
            m_nStep = 0;
            m_nState = 7;
        }
    }
    DrawMenuOverPlay(*this, x, 22, 2);
    return 1;
}

// No one-shot filter here: a decide button held while dying passes the
// game-over screen at once.
std::int32_t cPlayScene::StateGameOver() {
    // The pause and save keys come before decide, and a call they use up neither ends the screen
    // nor draws it.
    if (PauseOrSaveKeys()) return 1;
    if (VecAt(g_Input, 0).m_wButton & 1) {
        PlaySE(1);
        m_nState = 7;
        g_GameMain.m_nNextMode = 0;
        return 1;
    }
    DrawHeld();
    // The 144 by 32 picture is centred on the 640 by 480 screen: 248 + 72 = 320 and 224 + 16 =
    // 240.
    if (g_StageData.m_bGameOverPicture) DDBlt(g_sdBack, 248, 224, 144, 32, Word(), 0, 96, kKeyed);
    return 1;
}
