// The fixed table of bitmap surfaces that the scenes address by index, the
// definitions they are made from, and the entries each user loads.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/display.h"

inline constexpr std::int32_t kSurfaceCount = 69;

extern cVector<SurfaceData> g_SurfaceTable;
// Scenes write image names (and memory kinds) of some entries before loading
// them: 54 the world map's background, 55 to 62 the stage's background layers.
extern cVector<SurfaceDef> g_SurfaceDefTable;

// The surface collections that scenes make from the databases beside the
// table, each with its parallel definitions: four surfaces per special
// character bitmap from entry 1 (video memory plain and mirrored, system
// memory plain and mirrored); four per sword type from entry 0 (its first
// and second image, then both again in system memory); two per effect
// animation from entry 1 (video and system memory); one per picture shown;
// one per pop-up text.
extern cVector<SurfaceData> g_SpecialSurfaces;
extern cVector<SurfaceDef> g_SpecialSurfaceDefs;
extern cVector<SurfaceData> g_SwordSurfaces;
extern cVector<SurfaceDef> g_SwordSurfaceDefs;
extern cVector<SurfaceData> g_EffectSurfaces;
extern cVector<SurfaceDef> g_EffectSurfaceDefs;
extern cVector<SurfaceData> g_PictureSurfaces;
extern cVector<SurfaceDef> g_PictureSurfaceDefs;
// One colour-keyed surface per message text on the screen; a list, so that
// a pop-up's entry stays where it is while others come and go.
extern cList<SurfaceData> g_PopupSurfaces;
extern cList<SurfaceDef> g_PopupSurfaceDefs;

// A lost entry is restored; one made from a bitmap is loaded again. False
// when a bitmap cannot be loaded again.
bool DDRestoreSurfaceVec(cVector<SurfaceData>& entries);
bool DDRestoreSurfaceList(cList<SurfaceData>& entries);

// Entry 0 is the palette bitmap, never loaded into the table.
inline constexpr std::int32_t SURFACE_PALETTE = 0;

inline constexpr std::array<std::int32_t, 1> kInitGameSurfaces{1};
inline constexpr std::array<std::int32_t, 4> kTitleSurfaces{47, 48, 49, 45};
inline constexpr std::array<std::int32_t, 5> kWorldMapSurfaces{54, 52, 53, 49, 45};
inline constexpr std::array<std::int32_t, 3> kWorldMapMenuSurfaces{45, 50, 49};
inline constexpr std::array<std::int32_t, 2> kStageSelectSurfaces{49, 45};
inline constexpr std::array<std::int32_t, 2> kOptionSurfaces{49, 45};
// Play: 2 to 68 without 48, 52, 53 and 54.
inline constexpr std::array<std::int32_t, 63> kPlaySurfaces = [] {
    std::array<std::int32_t, 63> list{};
    std::size_t n = 0;
    for (std::int32_t i = 2; i <= 68; ++i)
        if (i != 48 && i != 52 && i != 53 && i != 54) list[n++] = i;
    return list;
}();
// Play after play: only the background layers.
inline constexpr std::array<std::int32_t, 8> kPlayBackgroundSurfaces{55, 56, 57, 58, 59, 60, 61, 62};
