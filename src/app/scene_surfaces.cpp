/*
 * Loads and frees the bitmaps and blank surfaces of the menu scenes, and draws pictures and framed
 * lists with them. A scene starts with BeginMenuScene, may make a surface of its own with
 * MakeSceneSurface, draws on it and copies it to the back buffer, and releases both kinds when it
 * ends. Picture draws first check their source rectangle, and share one flag that limits the log
 * to one warning between resets.
 */
#include "app/scene_surfaces.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "data/system/system_data.h"
#include "platform/display/font.h"
#include "platform/display/menu_cursor.h"
#include "host/messages.h"
#include "platform/base/log.h"
#include "platform/display/surface_table.h"

namespace {
std::atomic<bool> g_bPictureOutsideLogged{false};
}  // namespace

void ResetPictureWarnings() { g_bPictureOutsideLogged = false; }

void LoadSceneBitmaps(std::span<const std::int32_t> entries) {
    if (!DDLoadSurfaces(g_SurfaceTable, entries)) host::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
}

void BeginMenuScene(std::int32_t music, std::span<const std::int32_t> bitmaps) {
    PlayMenuMusic(music);
    ResetPictureWarnings();
    LoadSceneBitmaps(bitmaps);
    g_MenuCursor.Reset();
}

void ReleaseSceneBitmaps(std::span<const std::int32_t> entries) {
    // Only the surface goes; the table entry stays, and DrawPictureOn draws nothing from it while
    // lpSurface is null.
    for (const std::int32_t entry : entries) VecAt(g_SurfaceTable, entry).lpSurface.reset();
}

void ReleaseSceneSurfaces() {
    DDReleaseSurfaceVec(g_SceneSurfaces);
    g_SceneSurfaces.clear();
    g_SceneSurfaceDefs.clear();
}

bool MakeSceneSurface(std::int32_t width, std::int32_t height, std::int32_t colorKey) {
    // The old surfaces go first so that the new one lands at index 0, where SceneSurface looks for
    // it.
    ReleaseSceneSurfaces();
    if (DDAddSurfaceVec(g_SceneSurfaces, g_SceneSurfaceDefs, width, height, colorKey, DD_MEMORY_SYSTEM)) return true;
    host::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
    return false;
}

SurfaceData& SceneSurface() { return VecAt(g_SceneSurfaces, 0); }

void DrawSceneSurface() {
    // The source rectangle is fixed, so the surface must be 640 by 480; entry 0 must exist, so
    // callers test g_SceneSurfaces first.
    DDBlt(g_sdBack, 0, 0, 640, 480, SceneSurface(), 0, 0, DDBLTFAST_NOCOLORKEY);
    AnimatePalette();
}

void DrawListWindow(SurfaceData& list, std::int32_t titleEntry) {
    cFont& large = g_FontTable[3];
    large.DrawWindow(list, 1, 1, 638, 478);
    const std::string& heading = VecAt(g_SystemData.m_TitleMenu, titleEntry).m_strText;
    // Each character moves the start left by 16: a heading of 5 starts at x 240.
    large.Draw(list, 320 - 16 * StrCountChars(heading), 32, heading);
}

void DrawPictureOn(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t entry, std::int32_t sx, std::int32_t sy, bool keyed) {
    const SurfaceData& source = VecAt(g_SurfaceTable, entry);
    if (!source.lpSurface) return;
    // The sums are taken in 64 bits so that a large sx plus width cannot overflow and pass the
    // test.
    const bool inside = sx >= 0 && sy >= 0 && std::int64_t{sx} + width <= source.nWidth &&
                        std::int64_t{sy} + height <= source.nHeight;
    if (!inside) {
        if (!g_bPictureOutsideLogged.exchange(true))
            Log("A picture at (%d, %d) lies outside %s; it is not drawn", sx, sy, source.szFileName.c_str());
        return;
    }
    DDBlt(dest, x, y, width, height, source, sx, sy, keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY);
}

bool PictureHasKey(std::int32_t entry, std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height) {
    SurfaceData& source = VecAt(g_SurfaceTable, entry);
    // A picture that cannot be checked counts as holding the key, so that its caller keeps the
    // keyed blit.
    if (sx < 0 || sy < 0 || std::int64_t{sx} + width > source.nWidth || std::int64_t{sy} + height > source.nHeight)
        return true;
    cSurfaceLock lock(source);
    if (!lock.IsLocked()) return true;
    const auto holdsKey = [&](auto pixel) {
        using T = decltype(pixel);
        // The key is cut to the pixel size: at 8 bits only its low byte is compared.
        const T key = static_cast<T>(g_dwColorKey);
        for (std::int32_t row = 0; row < height; ++row) {
            const T* line = lock.Row<T>(sy + row) + sx;
            if (std::find(line, line + width, key) != line + width) return true;
        }
        return false;
    };
    switch (g_nBitCount) {
        case 8: return holdsKey(std::uint8_t{});
        case 16: return holdsKey(std::uint16_t{});
        default: return holdsKey(std::uint32_t{});
    }
}

void DrawPicture(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t entry,
                 std::int32_t sx, std::int32_t sy) {
    DrawPictureOn(g_sdBack, x, y, width, height, entry, sx, sy);
}
