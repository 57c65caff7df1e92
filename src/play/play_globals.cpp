// The globals of stage play, in the start-up's order: the players, the live
// block map, the characters, the items. None of them uses another while it
// is made or destroyed.
#include "play/play_globals.h"

cVector<cPlayer> Player;
cBlockMap g_BlockMap;
cList<cChara> g_CharaList;
cList<cItem> g_ItemList;
