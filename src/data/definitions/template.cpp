/*
 * Counts the records held by definitions that inherit, charges them to a per-thread chain of
 * budgets, and resets palette references that are out of range. ApplyTemplateGroups asks Exceeded
 * before it copies and charges afterwards, so the copy that crosses the limit is still made in
 * full.
 */
#include "data/definitions/template.h"

#include "data/definitions/block_item_data.h"
#include "data/definitions/chara_data.h"

namespace {

thread_local cInheritanceBudget* t_pBudget = nullptr;

std::size_t FlowRecords(const cVector<cEdFlow>& flows);

std::size_t CommandRecords(const cVector<cEdCommand>& commands) {
    std::size_t records = commands.size();
    for (const cEdCommand& command : commands) records += FlowRecords(command.m_SubFlows);
    return records;
}

std::size_t FlowRecords(const cVector<cEdFlow>& flows) {
    // A flow with 2 conditions, 1 key condition and 3 commands without sub-flows counts 1 + 2 + 1
    // + 3 = 7.
    std::size_t records = flows.size();
    for (const cEdFlow& flow : flows)
        records += flow.m_CondList.size() + flow.m_KeyCondList.size() + CommandRecords(flow.m_CommandList);
    return records;
}

}  // namespace

// The outer budget is saved before this one takes its place, so budgets must end in reverse order
// of creation, on the thread that made them.
cInheritanceBudget::cInheritanceBudget(std::size_t limit) : m_pOuter(t_pBudget), m_nLimit(limit) { t_pBudget = this; }
cInheritanceBudget::~cInheritanceBudget() { t_pBudget = m_pOuter; }

bool cInheritanceBudget::Exceeded() const {
    return m_nUsed > m_nLimit || (m_pOuter != nullptr && m_pOuter->Exceeded());
}

void cInheritanceBudget::Charge(std::size_t records) {
    m_nUsed += records;
    if (m_pOuter != nullptr) m_pOuter->Charge(records);
}

cInheritanceBudget* InheritanceBudget() { return t_pBudget; }

std::size_t InheritedRecords(const cBlockData& definition) { return definition.m_CondList.size(); }
std::size_t InheritedRecords(const cCharaData& definition) {
    return definition.m_CondList.size() + FlowRecords(definition.m_FlowList);
}
std::size_t InheritedRecords(const cItemData& definition) {
    return definition.m_CondList.size() + CommandRecords(definition.m_CommandList);
}

void ClampPaletteRef(std::uint8_t& source, std::int16_t& index, PaletteList list) {
    PaletteKind palette{};
    // Source 0 or 3 returns here with its index untouched. With 12 entries in the list, index 11
    // is kept and index 12 gives (0, 0).
    if (!PaletteOfSource(source, palette)) return;
    if (StoredIndex(index) < ReadContext().PaletteCount(palette, list)) return;
    source = 0;
    index = 0;
}
