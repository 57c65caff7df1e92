// The objects in play that outlive one frame: the players, the live block
// map of the stage, the characters and the items (defined together in
// play_globals.cpp, in the start-up's order of globals).
#pragma once

#include "play/block_map.h"
#include "play/chara.h"
#include "play/item.h"
#include "play/player.h"

extern cBlockMap g_BlockMap;
