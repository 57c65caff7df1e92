// The objects in play that outlive one frame: the players, the live block
// map of the stage, the characters and the items (defined together in
// play_globals.cpp, in the start-up's order of globals).
#pragma once

#include "play/block_map.h"
#include "play/chara.h"
#include "play/item.h"
#include "play/player.h"

extern cBlockMap g_BlockMap;

// A stage's next part, read when its goal is decided on and taken as
// g_StageData only when the fade-out ends: until then the objects in play
// (the block map's cells) name the definitions of the part being left, and
// the fade-out draws them. After the exchange it holds the part left behind,
// as long as the old objects may still name it.
extern cStageData g_NextPartStage;
