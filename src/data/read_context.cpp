/*
 * Holds the pointer to the current reading context and the context made of plain values.
 * ReadContext follows the pointer or falls back to an empty project, so callers get a usable
 * reference even before start-up has installed anything.
 */
#include "data/read_context.h"

namespace {

std::atomic<const cReadContext*> g_pReadContext{nullptr};

}  // namespace

std::uint32_t cFixedReadContext::DatabaseCount(DbList list) const {
    // A negative list value turns into a huge unsigned one, so the single upper bound rejects it
    // too.
    const auto index = static_cast<std::size_t>(list);
    return index < m_DbCounts.size() ? m_DbCounts[index] : 0;
}

std::uint32_t cFixedReadContext::SwordFrameCount(std::uint32_t swordType) const {
    return swordType < m_SwordFrameTimes.size() ? static_cast<std::uint32_t>(m_SwordFrameTimes[swordType].size()) : 0;
}

std::int32_t cFixedReadContext::SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const {
    if (swordType >= m_SwordFrameTimes.size()) return 0;
    const cVector<std::int32_t>& times = m_SwordFrameTimes[swordType];
    return frame < times.size() ? times[frame] : 0;
}

std::uint32_t cFixedReadContext::PaletteCount(PaletteKind palette, PaletteList list) const {
    const auto p = static_cast<std::size_t>(palette);
    const auto l = static_cast<std::size_t>(list);
    return p < m_PaletteCounts.size() && l < m_PaletteCounts[p].size() ? m_PaletteCounts[p][l] : 0;
}

const cReadContext& ReadContext() {
    const cReadContext* context = g_pReadContext.load(std::memory_order_acquire);
    if (context != nullptr) return *context;
    // Built on the first call that finds no context, then shared by later ones.
    static const cFixedReadContext emptyProject;
    return emptyProject;
}

const cReadContext* SetReadContext(const cReadContext* context) {
    // Swapping in one step hands back exactly the pointer that was replaced, which
    // cReadContextScope relies on to restore it.
    return g_pReadContext.exchange(context, std::memory_order_acq_rel);
}
