// The bitmaps of the game folder, each drawn by code or from the text
// sprites: the system bitmaps of the surface table, the sheets of blocks,
// characters, items, shots and marks, the world map's pictures, the stage
// backgrounds, the effect animations, the sword and the pictures.
#pragma once

#include "sample/sprites.h"

namespace sample {

bool WriteBlockSheet();
bool WriteCharacterSheet(const SpriteBook& book);
bool WriteItemSheets(const SpriteBook& book);
bool WriteInterfaceBitmaps(const SpriteBook& book);
bool WriteTitleBitmaps(const SpriteBook& book);
bool WriteWorldBitmaps(const SpriteBook& book);
bool WriteBackgrounds();
bool WriteEffectBitmaps();

}  // namespace sample
