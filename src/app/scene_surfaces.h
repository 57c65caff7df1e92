// What the menu scenes draw with: the entries of the surface table they load
// and release, the scene's own blank surfaces, and the checked blits of one
// picture out of a bitmap.
#pragma once

#include <cstdint>
#include <span>

#include "platform/display/display.h"

// The blank surfaces a scene makes for itself (a menu, a list, a ranking
// window); the scene that makes them releases them.
extern cVector<SurfaceData> g_SceneSurfaces;
extern cVector<SurfaceDef> g_SceneSurfaceDefs;

// Loads the scene's entries of the surface table; a failure posts WM_CLOSE to
// the main window and the scene runs on until the program closes.
void LoadSceneBitmaps(std::span<const std::int32_t> entries);
// How every menu scene's set-up begins: its music (0 title, 1 world map,
// 2 stage select, 3 options), its bitmaps, and the cursor of one zeroed level.
void BeginMenuScene(std::int32_t music, std::span<const std::int32_t> bitmaps);
void ReleaseSceneBitmaps(std::span<const std::int32_t> entries);

// Releases every scene surface and empties both collections.
void ReleaseSceneSurfaces();
// Replaces the scene surfaces by one blank surface of w by h; false, with
// WM_CLOSE posted, when it cannot be made.
bool MakeSceneSurface(std::int32_t width, std::int32_t height, std::int32_t colorKey);
// The first scene surface (checked access).
SurfaceData& SceneSurface();

// The list surface over the whole back buffer, then the palette cycling.
void DrawSceneSurface();
// What a list surface begins with: a framed window in the large font over
// all of it, and the text of a title-menu entry centred at y 32.
void DrawListWindow(SurfaceData& list, std::int32_t titleEntry);

// A w by h picture at (sx, sy) of table entry `entry`, drawn with its colour
// key at (x, y) of the back buffer. A picture that is not wholly inside its
// bitmap draws nothing; the first such picture of a scene is logged.
void DrawPicture(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t entry,
                 std::int32_t sx, std::int32_t sy);
// Each scene's set-up calls it, so that its own first bad picture is logged.
void ResetPictureWarnings();
// The same onto another surface; a picture known to hold no transparent
// pixel may be copied without its colour key (the same pixels, faster).
void DrawPictureOn(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t entry, std::int32_t sx, std::int32_t sy, bool keyed = true);
// Whether the picture at (sx, sy) of a table entry holds a pixel of the
// colour key (true too when it cannot be read).
bool PictureHasKey(std::int32_t entry, std::int32_t sx, std::int32_t sy, std::int32_t width, std::int32_t height);
