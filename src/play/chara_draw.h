// A character's sprite as the frame drawing hands it to the character-effect
// draw modes, and the one entry into those modes.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

class cCharaBase;

struct SpriteSource {
    // The picture at the sprite's size: its cell on the sheet, or, for a
    // scaled sprite, the cell stretched into the work surface at (0, 0).
    SurfaceData* pSurface = nullptr;
    SurfaceData* pSystem = nullptr;  // the same picture in system memory, for the pixel effects
    std::int32_t sx = 0, sy = 0;
    // The cell on its sheet, unscaled.
    SurfaceData* pCellSystem = nullptr;
    std::int32_t cellX = 0, cellY = 0, nCell = 32;
    // The sprite on the screen.
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::int32_t nScale = 1;  // the character's
    bool bScaled = false;     // its scale is not that of the cell
};

// The draw mode of the character's current effect (the plain one without an
// effect): with a sprite it draws, without one it only advances; unless
// freeze the effect steps. 1 when the effect has ended; its number is then 0.
std::int32_t RunCharaEffect(cCharaBase& chara, SurfaceData& surface, const SpriteSource* sprite,
                            std::int32_t freeze);

// Mark number mark of the mark sheet over a sprite at (x, y): the 32 x 32
// cell as it is, or, above scale 1, stretched to width x height. A number
// outside the sheet draws nothing.
void DrawMark(SurfaceData& surface, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::int32_t mark, std::int32_t scale);
