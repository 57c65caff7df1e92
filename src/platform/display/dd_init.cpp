/*
 * Sets up the display in full-screen or windowed mode and hands finished back buffers to the host.
 * DDInit stores the request in the shared display state, releases the other mode if a display is
 * already up, and runs the set-up for the chosen mode. That set-up sizes the screen entries before
 * DDCreateScreenSurfaces builds surfaces from them. DDPresent then converts the back buffer for
 * each frame.
 */
#include "platform/display/dd_init.h"

#include <vector>

#include "host/message_box.h"
#include "host/video/surface.h"
#include "platform/base/log.h"

host::Rect g_rcClient;

namespace {

// Only records sizes and memory kinds; no surface is made here.
void SetScreenEntries(std::int32_t width, std::int32_t height, std::int32_t primaryKind, std::int32_t backKind) {
    g_sdPrimary.nWidth = g_sdBack.nWidth = g_sdWork.nWidth = width;
    g_sdPrimary.nHeight = g_sdBack.nHeight = g_sdWork.nHeight = height;
    g_sdPrimary.nMemoryKind = primaryKind;
    g_sdBack.nMemoryKind = backKind;
    g_sdWork.nMemoryKind = DD_MEMORY_SYSTEM;
}

}  // namespace

bool DDInit(HWND window, std::int32_t width, std::int32_t height, std::int32_t bits, std::int32_t screenMode,
            std::int32_t backBufferCount, std::int32_t refreshRate, bool useRefreshRate,
            cVector<SurfaceData>* table, cVector<SurfaceDef>* defs, std::int32_t count) {
    // The state is overwritten before an old display is released, so the release functions already
    // see the new size and depth.
    g_hDDWnd = window;
    g_nScreenWidth = width;
    g_nScreenHeight = height;
    g_nBitCount = bits;
    g_nBytePerPixel = bits / 8;
    g_nScreenMode = screenMode;
    g_nBackBufferCount = backBufferCount;
    g_nRefreshRate = refreshRate;
    g_bUseRefreshRate = useRefreshRate;
    g_pSurfaceTable = table;
    g_pSurfaceDefs = defs;
    g_nSurfaceCount = count;
    std::int32_t code;
    if (screenMode == 0) {
        if (g_bDDInit) DDReleaseWindow();
        code = DDInitFullScreen(window, width, height, bits, backBufferCount);
    } else {
        if (g_bDDInit) DDReleaseFullScreen();
        code = DDInitWindow(window);
    }
    if (!DDCheckInitResult(code)) return false;
    g_bDDInit = true;
    return true;
}

// Full screen is the desktop's own mode with the 640 by 480 picture scaled to
// fit; there is no display mode to set and no exclusive level to take.
std::int32_t DDInitFullScreen(HWND, std::int32_t width, std::int32_t height, std::int32_t, std::int32_t) {
    SetScreenEntries(width, height, DD_MEMORY_DRIVER, DD_MEMORY_DRIVER);
    host::SetFullScreen(true);
    // The depth comes from g_nBitCount, not from the unnamed parameters, so the display state must
    // be set beforehand. On failure the code is returned and the cursor stays as it was.
    const std::int32_t code = DDCreateScreenSurfaces();
    if (code != 0) return code;
    host::ShowCursor(false);
    return 0;
}

std::int32_t DDInitWindow(HWND) {
    host::SetFullScreen(false);
    g_rcClient = host::GameWindowClientRect();
    SetScreenEntries(g_nScreenWidth, g_nScreenHeight, DD_MEMORY_DRIVER, DD_MEMORY_DRIVER);
    // The presenter shows every depth on a true-colour desktop.
    g_nDesktopBitCount = 32;
    const std::int32_t code = DDCreateScreenSurfaces();
    if (code != 0) return code;
    host::ShowCursor(true);
    return 0;
}

void DDPresent() {
    // Allocated on the first call and reused by later ones, so two threads must not present at
    // once.
    static std::vector<std::uint32_t> frame(static_cast<std::size_t>(host::kScreenWidth) * host::kScreenHeight);
    const host::Surface* back = g_sdBack.lpSurface.get();
    // The frame buffer has a fixed size, so a missing back buffer or one of another size is
    // skipped and nothing is presented.
    if (back == nullptr || back->Width() != host::kScreenWidth || back->Height() != host::kScreenHeight) return;
    host::ConvertToRgb(*back, lpDDPal.get(), frame);
    host::PresentFrame(frame.data(), host::kScreenWidth);
}
