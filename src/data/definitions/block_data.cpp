/*
 * Gives a block its defaults, its file form, the values it takes from a template and its checks.
 * Read loads the body, cell, flags and conditions, then applies the template and validates the
 * result; Write validates first and keeps the same order. The position of a group in kBlockGroups
 * is also the position of its flag in m_Inherit, so reordering the table would change the meaning
 * of stored flags.
 */
#include "data/definitions/block_item_data.h"

namespace {

// The template groups, in group order.
constexpr cGroupCopy<cBlockData> kBlockGroups[kBlockGroupCount] = {
    [](cBlockData& to, const cBlockData& from) { to.m_strName = from.m_strName; },
    [](cBlockData& to, const cBlockData& from) {
        to.m_CondList = from.m_CondList;
        to.m_nCondMode = from.m_nCondMode;
        to.m_bCondLatch = from.m_bCondLatch;
    },
    [](cBlockData& to, const cBlockData& from) {
        to.m_nImage = from.m_nImage;
        to.m_nImageSrc = from.m_nImageSrc;
        to.m_nImageSub = from.m_nImageSub;
    },
    [](cBlockData& to, const cBlockData& from) { to.m_nLayer = from.m_nLayer; },
    [](cBlockData& to, const cBlockData& from) { to.m_bHidden = from.m_bHidden; },
    [](cBlockData& to, const cBlockData& from) {
        to.m_nMarkOn = from.m_nMarkOn;
        to.m_nMark = from.m_nMark;
    },
    [](cBlockData& to, const cBlockData& from) { to.m_nSolid = from.m_nSolid; },
    [](cBlockData& to, const cBlockData& from) { to.m_nPassLayer = from.m_nPassLayer; },
    [](cBlockData& to, const cBlockData& from) {
        to.m_nSpecial = from.m_nSpecial;
        to.m_nSpecialParam = from.m_nSpecialParam;
    },
    [](cBlockData& to, const cBlockData& from) {
        to.m_nItemSrc = from.m_nItemSrc;
        to.m_nItemIndex = from.m_nItemIndex;
    },
    [](cBlockData& to, const cBlockData& from) { to.m_bFixed = from.m_bFixed; },
};

}  // namespace

std::span<const cGroupCopy<cBlockData>> cBlockData::Groups() { return kBlockGroups; }

void cBlockData::Reset() {
    // Clear has to come first, or it would wipe the values set below that are not zero.
    Clear();
    m_nSolid = 1;
    m_Inherit.assign(kBlockGroupCount, 0);
    m_nPassLayer = 255;
    m_nImage = 0;
}

// The fields are the same for every version. Cell, flags and conditions are not declared here;
// Read and Write carry them after the body, and both must keep one order.
void cBlockData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_nTplSrc);
    AddShort(&m_nTplIndex);
    AddByte(&m_nCondMode);
    AddByte(&m_bCondLatch);
    AddShort(&m_nImage);
    AddByte(&m_nImageSrc);
    AddShort(&m_nImageSub);
    AddByte(&m_nLayer);
    AddByte(&m_bHidden);
    AddByte(&m_nMarkOn);
    AddShort(&m_nMark);
    AddByte(&m_nSolid);
    AddByte(&m_nPassLayer);
    AddByte(&m_nSpecial);
    AddInt(&m_nSpecialParam);
    AddByte(&m_nItemSrc);
    AddShort(&m_nItemIndex);
    AddByte(&m_bFixed);
    AddString(&m_strName);
}

void cBlockData::Read(cRecordReader& in) {
    cRecord::Read(in);
    in.ReadValue(m_nCol);
    in.ReadValue(m_nRow);
    ReadValueList(in, m_Inherit);
    ReadConditionList(in, m_CondList);
    // The flags must be read before this, and Validate must follow it, because a template can
    // bring in image 0.
    ApplyTemplate();
    Validate();
}

void cBlockData::Write(cRecordWriter& out) {
    Validate();
    cRecord::Write(out);
    out.WriteValue(m_nCol);
    out.WriteValue(m_nRow);
    WriteValueList(out, m_Inherit);
    WriteRecordList(out, m_CondList);
}

void cBlockData::ApplyTemplate() { ApplyTemplateGroups(*this, Groups()); }

// Only a source of 1 or 2 is looked at: a template that ApplyTemplate found
// out of range has lost its source already and keeps its index.
void cBlockData::Validate() {
    ClampPaletteRef(m_nTplSrc, m_nTplIndex, PaletteList::Blocks);
    // An empty cell must not block anyone. Reset leaves image 0 with m_nSolid 1, so the first
    // Validate turns that to 0, and choosing an image later does not bring the 1 back.
    if (m_nImage == 0) {
        m_nSolid = 0;
        m_bFixed = 0;
    }
}

void cBlockData::ValidateItemRef() { ClampPaletteRef(m_nItemSrc, m_nItemIndex, PaletteList::Items); }
