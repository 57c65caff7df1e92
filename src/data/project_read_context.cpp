/*
 * Answers the record readers' questions from the loaded project's globals. Database counts and
 * sword frames come from g_Database, the test-flow setting from g_SystemData, and palette
 * questions are passed on to a second context. InstallProjectReadContext sets up the one global
 * object and makes it current. Nothing is cached, so an answer reflects the lists as they are at
 * the time of the call.
 */
#include "data/project_read_context.h"

#include "data/common_palette/palette_read_context.h"
#include "data/database/database.h"
#include "data/system/system_data.h"

cProjectReadContext g_ProjectReadContext;

namespace {

template <class T>
std::uint32_t CountOf(const cVector<T>& list) {
    return static_cast<std::uint32_t>(list.size());
}

}  // namespace

std::uint32_t cProjectReadContext::DatabaseCount(DbList list) const {
    const cDatabase& db = g_Database;
    // There is no default case, so that a compiler can warn when a new DbList value is left out. A
    // value outside the enum reaches the return of 0, which makes every index out of range.
    switch (list) {
        case DbList::AnimeSet: return CountOf(db.m_AnimeSets);
        case DbList::Anime: return CountOf(db.m_Animes);
        case DbList::BmpCharaExc: return CountOf(db.m_BmpCharaExcs);
        case DbList::SwordType: return CountOf(db.m_SwordTypes);
        case DbList::Effect: return CountOf(db.m_Effects);
        case DbList::CharaEffect: return CountOf(db.m_CharaEffects);
        case DbList::ScrEffect: return CountOf(db.m_ScrEffects);
        case DbList::Picture: return CountOf(db.m_Pictures);
        case DbList::Sound: return CountOf(db.m_Sounds);
        case DbList::Bgm: return CountOf(db.m_Bgms);
    }
    return 0;
}

std::uint32_t cProjectReadContext::SwordFrameCount(std::uint32_t swordType) const {
    const cVector<cSwordTypeData>& types = g_Database.m_SwordTypes;
    // An unknown sword type has no frames, so a loop over its frames simply does not run.
    return swordType < types.size() ? CountOf(types[swordType].m_Frames) : 0;
}

std::int32_t cProjectReadContext::SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const {
    const cVector<cSwordTypeData>& types = g_Database.m_SwordTypes;
    if (swordType >= types.size()) return 0;
    const cVector<cSwordFrameData>& frames = types[swordType].m_Frames;
    return frame < frames.size() ? frames[frame].m_nTime : 0;
}

std::uint32_t cProjectReadContext::PaletteCount(PaletteKind palette, PaletteList list) const {
    // Without a palette view the count is 0 and the definition getters below give null, so callers
    // of those must test the pointer.
    return m_pPalettes != nullptr ? m_pPalettes->PaletteCount(palette, list) : 0;
}

const cBlockData* cProjectReadContext::PaletteBlock(PaletteKind palette, std::uint32_t index) const {
    return m_pPalettes != nullptr ? m_pPalettes->PaletteBlock(palette, index) : nullptr;
}

const cCharaData* cProjectReadContext::PaletteChara(PaletteKind palette, std::uint32_t index) const {
    return m_pPalettes != nullptr ? m_pPalettes->PaletteChara(palette, index) : nullptr;
}

const cItemData* cProjectReadContext::PaletteItem(PaletteKind palette, std::uint32_t index) const {
    return m_pPalettes != nullptr ? m_pPalettes->PaletteItem(palette, index) : nullptr;
}

bool cProjectReadContext::SystemKeepsTestFlows() const { return g_SystemData.m_bKeepTestFlows != 0; }

void InstallProjectReadContext(bool editorLink) {
    g_ProjectReadContext.m_bEditorLink = editorLink;
    // The common palette and the stage palette, unless another view is set.
    if (g_ProjectReadContext.m_pPalettes == nullptr) g_ProjectReadContext.m_pPalettes = &g_PaletteReadContext;
    // Comes last, so that readers see the object only once its members are set. Being a global, it
    // outlives the installation.
    SetReadContext(&g_ProjectReadContext);
}
