// Objects leaving play while the passes walk the lists.
//
// A pass that walks the layer lists, the shot lists or the item list holds a
// cListWalk for as long as it walks. An object removed meanwhile is unlinked
// at once (its family, its targeters, its target) and marked m_bRemoved, so
// that no later step of any pass sees it; its list nodes stay, so no walk
// loses its place, and go when the last walk ends. Without a walk under way
// it goes at once.
#pragma once

#include "platform/base/checked.h"

class cChara;
class cItem;
class cShot;

class cListWalk {
public:
    cListWalk();
    ~cListWalk();
    cListWalk(const cListWalk&) = delete;
    cListWalk& operator=(const cListWalk&) = delete;
};

// Its children lose their parent and its targeters their target; it leaves
// its parent's children, its layer list and the block characters' list, and
// the list it lives in.
void RemoveChara(cList<cChara>& list, cChara& chara);
// Out of its layer list and the shot list; it leaves its target's list. The
// trace names the cause: life, range, edge, block, hit or clear; for a
// sword also end (its last frame) or owner (its owner gone).
void RemoveShot(cShot& shot, const char* cause = "hit");
// Out of g_ItemList.
void RemoveItem(cItem& item);
