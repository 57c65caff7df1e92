/*
 * Takes characters, shots and items out of play, at once or after the running list walks. Each
 * removal returns early on an object already marked, cuts the links it handles, then marks it.
 * With the scene's walk count at zero its nodes are erased there and then; otherwise a due flag is
 * set, and the walk that brings the count back to zero sweeps the lists.
 */
#include "play/removal.h"

#include <algorithm>

#include "host/window/frame_seams.h"
#include "play/play_globals.h"
#include "play/play_scene.h"
#include "play/targets.h"

namespace {

// Reads the mark through the pointer, so it may run only while the owning list still holds the
// object.
template <class T>
bool IsRemoved(const T* object) {
    return object->m_bRemoved != 0;
}

// Every marked object leaves every list: the lists of pointers first, then
// the lists that own the objects.
void EraseRemoved(cPlayScene& scene) {
    scene.m_bRemovalsDue = 0;
    for (cList<cCharaBase*>& layer : scene.m_LayerLists) layer.remove_if(IsRemoved<cCharaBase>);
    scene.m_BlockCharas.remove_if(IsRemoved<cChara>);
    for (cList<cShot*>& layer : scene.m_ShotLayers) layer.remove_if(IsRemoved<cShot>);
    g_CharaList.remove_if([](const cChara& chara) { return chara.m_bRemoved != 0; });
    scene.m_Shots.remove_if([](const cShot& shot) { return shot.m_bRemoved != 0; });
    g_ItemList.remove_if([](const cItem& item) { return item.m_bRemoved != 0; });
}

// Marks the object; true when it must stay in its lists until the walks end.
bool MarkRemoved(cGameObject& object) {
    object.m_bRemoved = 1;
    cPlayScene& scene = PlayScene();
    if (scene.m_nListWalks == 0) return false;
    scene.m_bRemovalsDue = 1;
    return true;
}

// Matches by address, so an equal-looking entry stays; after the erase the caller's reference is
// dead.
template <class T>
void EraseNode(cList<T>& list, const T& object) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const T& entry) { return &entry == &object; });
    if (at != list.end()) list.erase(at);
}

template <class T>
void ErasePointer(cList<T*>& list, const T* object) {
    list.remove(const_cast<T*>(object));
}

}  // namespace

cListWalk::cListWalk() { ++PlayScene().m_nListWalks; }

cListWalk::~cListWalk() {
    cPlayScene& scene = PlayScene();
    // Walks nest: with two open, the inner end takes the count from 2 to 1 and erases nothing.
    if (--scene.m_nListWalks == 0 && scene.m_bRemovalsDue) EraseRemoved(scene);
}

void cPlayScene::JoinLayerList(cCharaBase& object) {
    VecAt(m_LayerLists, object.m_nLayer).push_back(&object);
    // The cast gives null for an object that is no cChara, which then joins its layer list alone.
    if (auto* chara = dynamic_cast<cChara*>(&object); chara && chara->IsBlockChara()) m_BlockCharas.push_back(chara);
}

void RemoveChara(cList<cChara>& list, cChara& chara) {
    if (chara.m_bRemoved) return;
    for (cCharaBase* child : chara.m_Children)
        if (child) child->m_pParent = nullptr;
    chara.m_Children.clear();
    ReleaseTargets(chara);
    if (chara.m_pParent) {
        VecErasePtr(chara.m_pParent->m_Children, static_cast<cCharaBase*>(&chara));
        chara.m_pParent = nullptr;
    }
    // The links are already cut here, so a deferred character keeps only its list nodes.
    if (MarkRemoved(chara)) return;
    cPlayScene& scene = PlayScene();
    // Every list: a layer changed in play names another list than the one it joined.
    for (cList<cCharaBase*>& layer : scene.m_LayerLists) ErasePointer(layer, static_cast<cCharaBase*>(&chara));
    ErasePointer(scene.m_BlockCharas, &chara);
    // Last, because this ends the object that chara refers to.
    EraseNode(list, chara);
}

void RemoveShot(cShot& shot, const char* cause) {
    if (shot.m_bRemoved) return;
    ReleaseTargets(shot);
    // Traced before the marking, so a deferred removal is logged too, and once only.
    if (host::TraceEnabled()) host::TraceF("shot- %d %s", shot.m_nSerial, cause);
    if (MarkRemoved(shot)) return;
    cPlayScene& scene = PlayScene();
    ErasePointer(VecAt(scene.m_ShotLayers, shot.m_nLayer), &shot);
    EraseNode(scene.m_Shots, shot);
}

void RemoveItem(cItem& item) {
    if (item.m_bRemoved) return;
    if (MarkRemoved(item)) return;
    EraseNode(g_ItemList, item);
}
