// The surfaces the play drawing makes for itself: the shot sheets, the
// bitmaps the databases name (special character bitmaps, swords, effect
// animations) and, with each stage, the darkness around the hero.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "data/database/database.h"
#include "data/system/system_data.h"
#include "platform/base/log.h"
#include "platform/display/effects.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

constexpr DWORD kKeyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
// Sight is 0..40 blocks of 16 pixels: no darkness wider than that.
constexpr std::int32_t kMaxLightRadius = 40 * 16;

struct BitmapPlan {
    const std::string& file;
    std::int32_t memory;
    std::int32_t mirror;  // mirrored in cells this wide; 0 not mirrored
};

void Release(cVector<SurfaceData>& surfaces, cVector<SurfaceDef>& defs) {
    DDReleaseSurfaceVec(surfaces);
    surfaces.clear();
    defs.clear();
}

// One database entry's surfaces, appended in the order given whether they
// load or not, so that every entry keeps its place. A file that fails writes
// its line once; its later surfaces are not tried. No file: no surface.
void AddBitmaps(cVector<SurfaceData>& surfaces, cVector<SurfaceDef>& defs, std::initializer_list<BitmapPlan> plan,
                const char* failure) {
    cVector<const std::string*> failed;
    for (const BitmapPlan& p : plan) {
        SurfaceDef def;
        def.szFileName = p.file;
        def.bColorKey = 1;
        def.nMemoryKind = p.memory;
        def.nMirrorWidth = p.mirror;
        defs.push_back(def);
        SurfaceData& entry = surfaces.emplace_back();
        if (p.file.empty() || std::find(failed.begin(), failed.end(), &p.file) != failed.end()) continue;
        if (DDLoadBitmap(entry, p.file, 1, g_nBitCount, p.memory, false, p.mirror, 0) != 0) {
            entry = SurfaceData{};
            LogBoth(failure, p.file.c_str());
            failed.push_back(&p.file);
        }
    }
}

// The light: the transparent colour itself in true-colour mode, colour 0
// (which the 256-colour palettes keep transparent) otherwise.
void FillLight(SurfaceData& surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (g_SystemData.m_nColorMode == 1)
        DDFillRectRaw(surface, x, y, w, h, g_dwColorKey);
    else
        DDFillRect(surface, x, y, w, h, 0);
}

}  // namespace

void cPlayScene::BuildShotSheets() {
    for (std::int32_t sheet = 0; sheet < 2; ++sheet) {
        SurfaceData& cells = g_SurfaceTable[static_cast<std::size_t>(63 + sheet)];
        const SurfaceData& shots = g_SurfaceTable[static_cast<std::size_t>(20 + sheet)];
        DDClear(cells, 0);
        for (std::int32_t k = 0; k < 8; ++k)
            for (std::int32_t r = 0; r < 30; ++r) DDBlt(cells, 32 * k + 8, 32 * r + 8, 16, 16, shots, 16 * k, 16 * r, kKeyed);
    }
}

void cPlayScene::LoadSpecialBitmaps() {
    Release(g_SpecialSurfaces, g_SpecialSurfaceDefs);
    const cVector<cBmpCharaExcData>& entries = g_Database.m_BmpCharaExcs;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const cBmpCharaExcData& e = entries[i];
        const std::int32_t cell = e.m_bCustomCell && e.m_nCellBlocks >= 1 && e.m_nCellBlocks <= 16 ? e.m_nCellBlocks * 32 : 32;
        AddBitmaps(g_SpecialSurfaces, g_SpecialSurfaceDefs,
                   {{e.m_strFile, DD_MEMORY_DRIVER, 0},
                    {e.m_strFile, DD_MEMORY_DRIVER, cell},
                    {e.m_strFile, DD_MEMORY_SYSTEM, 0},
                    {e.m_strFile, DD_MEMORY_SYSTEM, cell}},
                   "専用bmp %s 読み込み失敗！");
    }
}

void cPlayScene::LoadSwordBitmaps() {
    Release(g_SwordSurfaces, g_SwordSurfaceDefs);
    for (const cSwordTypeData& sword : g_Database.m_SwordTypes)
        AddBitmaps(g_SwordSurfaces, g_SwordSurfaceDefs,
                   {{sword.m_strFile1, DD_MEMORY_DRIVER, 0},
                    {sword.m_strFile2, DD_MEMORY_DRIVER, 0},
                    {sword.m_strFile1, DD_MEMORY_SYSTEM, 0},
                    {sword.m_strFile2, DD_MEMORY_SYSTEM, 0}},
                   "ソード %s 読み込み失敗！");
}

void cPlayScene::LoadEffectBitmaps() {
    Release(g_EffectSurfaces, g_EffectSurfaceDefs);
    const cVector<cEffectData>& entries = g_Database.m_Effects;
    for (std::size_t i = 1; i < entries.size(); ++i)
        AddBitmaps(g_EffectSurfaces, g_EffectSurfaceDefs,
                   {{entries[i].m_strFile, DD_MEMORY_DRIVER, 0}, {entries[i].m_strFile, DD_MEMORY_SYSTEM, 0}},
                   "エフェクト %s 読み込み失敗！");
}

void cPlayScene::BuildDarkness(SurfaceData& darkness, SurfaceData& light) {
    ++m_nDarknessBuilds;
    darkness = SurfaceData{};
    light = SurfaceData{};
    if (Player.empty()) return;
    const cPlayer& hero = Player[P1];
    std::int32_t r = std::max(hero.m_nSightPx, 0);
    if (r > kMaxLightRadius) {
        Log("BuildDarkness: a sight of %d pixels is taken as %d", r, kMaxLightRadius);
        r = kMaxLightRadius;
    }
    if (!DDCreateSurface(darkness, 1280 + 2 * r, 960 + 2 * r, 1, DD_MEMORY_DRIVER)) {
        darkness = SurfaceData{};
        OutOfMemory();
        return;
    }
    DDClear(darkness, 16);
    if (r == 0) return;
    // Lights 1 and 2 are circles, 3 and 4 squares.
    const std::int32_t shape = hero.m_Def.m_nLight;
    if (shape != 1 && shape != 2) {
        FillLight(darkness, 640, 480, 2 * r, 2 * r);
        return;
    }
    if (!DDCreateSurface(light, 2 * r, 2 * r, 1, DD_MEMORY_SYSTEM)) {
        light = SurfaceData{};
        OutOfMemory();
        return;
    }
    FillLight(light, 0, 0, 2 * r, 2 * r);
    FxCircleBlt(darkness, 640 + r, 480 + r, r, r, r, light, r, r, DDBLTFAST_WAIT);
}
