#include "data/common_palette/common_palette.h"

#include "data/definitions/template.h"
#include "platform/base/log.h"

namespace {

// Entry 0 of every list is the fixed blank definition: whatever the file
// stores there reads as a fresh default, lists included. A list the file
// leaves empty gets its entries from Normalize.
template <class T>
void ResetFirst(cVector<T>& list, T (*make)()) {
    if (!list.empty()) list.front() = make();
}

template <class T>
void ClearInherit(cVector<T>& list) {
    for (T& entry : list) VecFill1(entry.m_Inherit, 0);
}

template <class T>
void FillToTwo(cVector<T>& list, T (*make)()) {
    while (list.size() < 2) list.push_back(make());
}

}  // namespace

cCommonPalette::cCommonPalette() : m_Blocks(1), m_Charas(1), m_Items(1) {}

bool cCommonPalette::Load(std::string_view name) { return cRecord::Load(name) && !m_bDamaged; }

void cCommonPalette::Read(cRecordReader& in) {
    const cInheritanceBudget budget;
    cRecord::Read(in);
    ReadBlockList(m_Blocks, in);
    ReadCharaList(m_Charas, in);
    ReadItemList(m_Items, in);
    ResetFirst(m_Blocks, &DefaultBlock);
    ResetFirst(m_Charas, &DefaultChara);
    ResetFirst(m_Items, &DefaultItem);
    // The templates were applied while each entry was read; nothing is left
    // to inherit from.
    ClearInherit(m_Blocks);
    ClearInherit(m_Charas);
    ClearInherit(m_Items);
    Normalize();
    m_bDamaged = budget.Exceeded();
    if (m_bDamaged)
        Log("Common palette \"%s\": its templates make more records than a file may hold; refused as damaged",
            in.Name().c_str());
}

void cCommonPalette::Write(cRecordWriter& out) {
    Normalize();
    cRecord::Write(out);
    WriteRecordList(out, m_Blocks);
    WriteRecordList(out, m_Charas);
    WriteRecordList(out, m_Items);
}

void cCommonPalette::Normalize() {
    FillToTwo(m_Blocks, &DefaultBlock);
    FillToTwo(m_Charas, &DefaultChara);
    FillToTwo(m_Items, &DefaultItem);
    for (cBlockData& block : m_Blocks) {
        block.Validate();
        block.ValidateItemRef();
    }
    for (cCharaData& chara : m_Charas) {
        chara.Validate();
        chara.ValidateFlows();
    }
    for (cItemData& item : m_Items) {
        item.Validate();
        item.ValidateCommands();
    }
}
