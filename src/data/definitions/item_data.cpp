/*
 * Resets, reads, writes and validates item definitions, and fills them from a template. The
 * m_Inherit flags and the table of copy functions share one numbering, so moving a table entry
 * changes what stored flags mean. Validate runs last in a read, so that inherited values are
 * checked too, and first in a write.
 */
#include "data/definitions/block_item_data.h"

namespace {

// The template groups, in group order.
constexpr cGroupCopy<cItemData> kItemGroups[kItemGroupCount] = {
    [](cItemData& to, const cItemData& from) { to.m_strName = from.m_strName; },
    [](cItemData& to, const cItemData& from) {
        to.m_CondList = from.m_CondList;
        to.m_nCondMode = from.m_nCondMode;
        to.m_bCondLatch = from.m_bCondLatch;
    },
    [](cItemData& to, const cItemData& from) { to.m_nPlaceOffX = from.m_nPlaceOffX; },
    [](cItemData& to, const cItemData& from) { to.m_nPlaceOffY = from.m_nPlaceOffY; },
    [](cItemData& to, const cItemData& from) {
        // The three image members share one flag, so an inherited index is not paired with the
        // definition's own source.
        to.m_nImage = from.m_nImage;
        to.m_nImageSrc = from.m_nImageSrc;
        to.m_nImageSub = from.m_nImageSub;
    },
    [](cItemData& to, const cItemData& from) { to.m_nLayer = from.m_nLayer; },
    [](cItemData& to, const cItemData& from) { to.m_bHidden = from.m_bHidden; },
    [](cItemData& to, const cItemData& from) {
        to.m_nMarkOn = from.m_nMarkOn;
        to.m_nMark = from.m_nMark;
    },
    [](cItemData& to, const cItemData& from) { to.m_nSize = from.m_nSize; },
    [](cItemData& to, const cItemData& from) { to.m_nTakeKind = from.m_nTakeKind; },
    [](cItemData& to, const cItemData& from) { to.m_bTakePicture = from.m_bTakePicture; },
    [](cItemData& to, const cItemData& from) { to.m_nTakeSound = from.m_nTakeSound; },
    // Every command gets movement and shot parameters of its own.
    [](cItemData& to, const cItemData& from) { to.m_CommandList = from.m_CommandList; },
};

}  // namespace

std::span<const cGroupCopy<cItemData>> cItemData::Groups() { return kItemGroups; }

void cItemData::Reset() {
    Clear();
    m_Inherit.assign(kItemGroupCount, 0);
    m_nImageSrc = 2;
    m_nImage = 0;
    m_bTakePicture = 1;
    m_nSize = 1;
    m_nLayer = 6;
}

// m_bTakePicture is stored before m_nTakeKind.
void cItemData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    // The cell, the flags and the two record lists are not declared; Read and Write handle them
    // after the base call, in matching order.
    AddByte(&m_nTplSrc);
    AddShort(&m_nTplIndex);
    AddByte(&m_nCondMode);
    AddByte(&m_bCondLatch);
    AddShort(&m_nPlaceOffX);
    AddShort(&m_nPlaceOffY);
    AddShort(&m_nImage);
    AddByte(&m_nImageSrc);
    AddShort(&m_nImageSub);
    AddByte(&m_nLayer);
    AddByte(&m_bHidden);
    AddByte(&m_nMarkOn);
    AddShort(&m_nMark);
    AddByte(&m_bTakePicture);
    AddByte(&m_nTakeKind);
    AddByte(&m_nSize);
    AddShort(&m_nTakeSound);
    AddString(&m_strName);
}

void cItemData::Read(cRecordReader& in) {
    cRecord::Read(in);
    in.ReadValue(m_nCol);
    in.ReadValue(m_nRow);
    ReadValueList(in, m_Inherit);
    ReadConditionList(in, m_CondList);
    ReadCommandList(in, m_CommandList);
    // Needs the flags, source and index read above, and follows the lists because an inherited
    // group replaces what the file stored. With source 2, index 3 and only flag 5 set, m_nLayer
    // alone comes from entry 3 of the stage palette.
    ApplyTemplate();
    Validate();
}

void cItemData::Write(cRecordWriter& out) {
    // Changes the object as well as the file: a size of 0 becomes 1 in both.
    Validate();
    cRecord::Write(out);
    out.WriteValue(m_nCol);
    out.WriteValue(m_nRow);
    WriteValueList(out, m_Inherit);
    WriteRecordList(out, m_CondList);
    WriteRecordList(out, m_CommandList);
}

void cItemData::ApplyTemplate() { ApplyTemplateGroups(*this, Groups()); }

void cItemData::Validate() {
    ClampPaletteRef(m_nTplSrc, m_nTplIndex, PaletteList::Items);
    if (m_nSize <= 0) m_nSize = 1;
    if (StoredIndex(m_nTakeSound) >= ReadContext().DatabaseCount(DbList::Sound)) m_nTakeSound = 0;
    for (cEdCommand& command : m_CommandList) command.Validate();
}

// Kept apart from Validate because the palettes may still be incomplete during a read;
// CheckPaletteRefs also passes the check on to sub-flows.
void cItemData::ValidateCommands() {
    for (cEdCommand& command : m_CommandList) command.CheckPaletteRefs();
}
