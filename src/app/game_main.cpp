/*
 * Runs the game thread: GameLoop empties the message queue, then runs one frame while the program
 * is active. Each frame waits for its turn, restores lost surfaces, polls the input, brings the
 * scenes into line with m_nMode, runs the current scene and presents the picture. A scene changes
 * the mode by writing m_nMode, which takes effect at the next frame's SetMode, so no scene is
 * deleted from inside its own Run by that path.
 */
#include "app/game_main.h"

#include <numeric>
#include <vector>

#include "app/app_globals.h"
#include "app/input.h"
#include "app/option_scene.h"
#include "app/stage_select.h"
#include "app/title.h"
#include "app/world_map.h"
#include "app/world_menu.h"
#include "host/messages.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/base/main_window.h"
#include "platform/base/timer.h"
#include "platform/display/color_table.h"
#include "platform/display/dd_init.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "play/play_scene.h"

std::int32_t g_nFps = 0;
std::uint32_t g_nFrameTime = 0;
FrameTimeRing g_FrameTimeRing;

cScene* CreateScene(std::int32_t mode) {
    switch (mode) {
        case 0: return new cTitle();
        case 1: return new cWorldMap();
        case 2: return new cWorldMenu();
        case 3: return new cStageSelect();
        case 4: return new cPlayScene();
        case 5: return new cOption();
        default: return new cEmptyScene(mode);
    }
}

// Ends in two ways: WM_QUIT returns at once, while a frame that returns 0 leaves the loop and asks
// the main window to close.
unsigned GameLoop(void*) {
    for (;;) {
        MSG msg;
        if (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ErrLogF("GameLoop WM_QUIT!");
                return 1;
            }
            // Back to the queue: a frame runs only once no message is left, so a quit is seen
            // before more game work starts.
            continue;
        }
        if (g_bActive.load()) {
            if (!g_GameMain.Frame()) break;
        } else {
            // Inactive: wait for the activation (or a quit) instead of spinning.
            host::WaitMessage(5);
        }
    }
    PostCloseToMainWindow();
    return 1;
}

std::int32_t cGameMain::Frame() {
    // A wait that fails skips this frame but returns 1, so GameLoop goes round again and can find
    // the quit message in the queue.
    if (g_bFrameLimit.load() && !WaitFramePace(static_cast<std::uint32_t>(m_nFrameRate))) return 1;
    TimerStart();
    if (!RestoreSurfaces()) return 0;
    UpdateInput(g_Input);
    try {
        // When making the scene throws, its slot stays null, so SceneOf below gives null and Run
        // is skipped for this frame.
        SetMode(m_nMode);
    } catch (const char* text) {
        ErrLogAndClose(g_hWnd, "%s", text);
    }
    if (m_nMode != m_nTracedMode) {
        // The traced mode is -1 until the first trace, which therefore names m_nPrevMode as the
        // mode left.
        host::TraceF("mode %d -> %d", m_nTracedMode < 0 ? m_nPrevMode : m_nTracedMode, m_nMode);
        m_nTracedMode = m_nMode;
    }
    if (cScene* scene = SceneOf(m_nMode)) scene->Run();
    g_nFps = GetFps();
    g_nFrameTime = TimerElapsed();
    if (cPlayScene* play = g_pPlayScene.load()) play->m_nFps = g_nFps;
    if (g_nShowFps) {
        FrameTimeRing& ring = g_FrameTimeRing;
        ring.times[static_cast<std::size_t>(ring.index)] = g_nFrameTime;
        // The average is renewed once per 16 frames and reads 0 until the first round is full.
        // Sixteen times that add up to 272 give 272 >> 4 = 17.
        if (++ring.index == 16) {
            ring.index = 0;
            ring.average = std::accumulate(ring.times.begin(), ring.times.end(), 0u) >> 4;
        }
        std::string text;
        StrFormat(text, "FPS%2d(%2d)", g_nFps, static_cast<int>(ring.average));
        g_FontTable[1].Draw(g_sdBack, 495, 463, text);
    }
    Flip();
    return 1;
}

cScene** cGameMain::SlotOf(std::int32_t mode) {
    switch (mode) {
        case 0: return &m_pTitle;
        case 1: return &m_pWorldMap;
        case 2: return &m_pWorldMenu;
        case 3: return &m_pStageSelect;
        case 4: return &m_pPlay;
        case 5: return &m_pOption;
        default: return nullptr;
    }
}

cScene* cGameMain::SceneOf(std::int32_t mode) {
    cScene** slot = SlotOf(mode);
    return slot ? *slot : nullptr;
}

// The mode must be 0 to 5: SlotOf gives null for others and the slot is read without a test. A
// slot that is already empty is left alone.
void cGameMain::DeleteScene(std::int32_t mode) {
    cScene** slot = SlotOf(mode);
    if (*slot == nullptr) return;
    // The play scene's pointer goes before the scene does.
    if (mode == 4) {
        // The lock covers only the clearing of the pointer. Once it is released, a thread that
        // takes the lock finds null, and the scene can be deleted outside it.
        std::lock_guard lock(g_PlaySceneLock);
        g_pPlayScene.store(nullptr);
    }
    delete *slot;
    *slot = nullptr;
}

// Cheap to call every frame: with the right scene in place it only finds empty slots. The other
// scenes go before the new one is made, so two modes do not hold their scenes at the same time. A
// mode outside 0 to 5 deletes them all and makes none.
void cGameMain::SetMode(std::int32_t mode) {
    for (std::int32_t other : {0, 2, 1, 3, 4, 5})
        if (other != mode) DeleteScene(other);
    cScene** slot = SlotOf(mode);
    if (slot == nullptr || *slot != nullptr) return;
    *slot = CreateScene(mode);
    if (*slot == nullptr) {
        OutOfMemory();
        return;
    }
    if (mode == 4) {
        // Published only after the constructor has finished, so no other thread sees a half-made
        // play scene.
        std::lock_guard lock(g_PlaySceneLock);
        g_pPlayScene.store(static_cast<cPlayScene*>(*slot));
    }
}

// A software display is presented by the UI thread; the wait for the
// vertical blank becomes the presenter's own pacing, so flip and blit are one.
void cGameMain::Flip() { DDPresent(); }

// A lost primary is the test hook's.
std::int32_t cGameMain::RestoreSurfaces() {
    // No primary surface counts as nothing to restore. The primary comes back first, then the
    // surface lists, and the first failure gives 0, which ends the game loop.
    if (!g_sdPrimary.lpSurface || !g_sdPrimary.lpSurface->IsLost()) return 1;
    if (!DDRestore()) return 0;
    for (cVector<SurfaceData>* entries : {&g_SpecialSurfaces, &g_EffectSurfaces, &g_SwordSurfaces, &g_PictureSurfaces})
        if (!DDRestoreSurfaceVec(*entries)) return 0;
    return DDRestoreSurfaceList(g_PopupSurfaces) ? 1 : 0;
}

void cGameMain::UpdateInput(cVector<cInput>& inputs) {
    cInput& input = VecAt(inputs, 0);
    if (g_KeyConfig.bUse)
        input.UpdateConfig(1, 60);
    else
        input.Update(0, 3, 60);
}

void cGameMain::Release() {
    for (std::int32_t mode : {0, 1, 2, 3, 5, 4}) DeleteScene(mode);
}

// Every sixth call at 8 bits the saved entries 208 to 239 turn one place
// toward the lower end within each group of four, and the palette shows them.
void AnimatePalette() {
    static std::int32_t counter = 0;
    // Tested before the counter moves, so calls at other depths do not count toward the six.
    if (g_nBitCount != 8) return;
    if (++counter < 6) return;
    counter = 0;
    for (std::int32_t first = 208; first < 240; first += 4) {
        // Each group is turned from a copy taken before the turn, so no entry is read after it has
        // been overwritten. The first group is 208 to 211, the last 236 to 239.
        const ColorTable before = g_SavedPalette;
        FxRotatePalette(g_SavedPalette, first, first + 3, 1, 1, before);
    }
    if (lpDDPal) lpDDPal->SetEntries(208, std::span<const host::PaletteEntry>(g_SavedPalette.data() + 208, 32));
}
