// The small records of a stage: off-screen limits, background layers, texts;
// and the list helpers of the stage's lists.
#include "data/stage/stage_data.h"

#include "data/stage/reset_list.h"

// The order here is the order in the file. A file before 125 holds one flag and four numbers, five
// words in all; from 125 there are four flags and eight words.
void cScreenOutData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bLeft);
    if (version >= 125) {
        AddInt(&m_bRight);
        AddInt(&m_bTop);
        AddInt(&m_bBottom);
    }
    AddInt(&m_nLeft);
    AddInt(&m_nRight);
    AddInt(&m_nTop);
    AddInt(&m_nBottom);
}

void cScreenOutData::Set(std::int32_t bLeft, std::int32_t bRight, std::int32_t bTop, std::int32_t bBottom,
                         std::int32_t nLeft, std::int32_t nRight, std::int32_t nTop, std::int32_t nBottom) {
    m_bLeft = bLeft;
    m_bRight = bRight;
    m_bTop = bTop;
    m_bBottom = bBottom;
    m_nLeft = nLeft;
    m_nRight = nRight;
    m_nTop = nTop;
    m_nBottom = nBottom;
}

// Before 61 the parallax factors were two words, and at 61 the offsets that
// 62 made doubles were two words as well: both are read and dropped.
void cBackgroundData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    if (version >= 62) AddInt(&m_bShow);
    AddInt(&m_nFillKind);
    AddInt(&m_nColor);
    AddInt(&m_nDepth);
    if (version >= 61) {
        AddDouble(&m_dFactorX);
        AddDouble(&m_dFactorY);
        AddInt(&m_bAutoX);
        AddInt(&m_bAutoY);
    } else {
        // These two words hold nothing the record uses later. They are declared so that the read
        // steps over them and m_strImage starts at the right place. The version 61 branch below
        // uses the same pair, which is possible because no version takes both branches.
        AddInt(&m_nOldWords[0]);
        AddInt(&m_nOldWords[1]);
    }
    AddString(&m_strImage);
    if (version >= 62) {
        AddDouble(&m_dOffsetX);
        AddDouble(&m_dOffsetY);
    } else if (version == 61) {
        AddInt(&m_nOldWords[0]);
        AddInt(&m_nOldWords[1]);
    }
}

// Clear must come first, as it would wipe the values set after it.
void cBackgroundData::SetDefault() {
    Clear();
    m_bShow = 1;
    m_nColor = 16;
    m_dFactorX = 0.1;
    m_dFactorY = 0.1;
}

void cStageStringData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddString(&m_strText);
}

namespace {

// The callback leaves the element as it is and returns true, so these lists need no work of their
// own per element beyond the prototype.
template <class T>
void ResetList(cVector<T>& list, std::uint32_t n, const T& prototype) {
    ResetListEach(list, n, prototype, [](T&) { return true; });
}

}  // namespace

void ResetBlockList(cVector<cBlockData>& list, std::uint32_t n) { ResetList(list, n, DefaultBlock()); }
void ResetCharaList(cVector<cCharaData>& list, std::uint32_t n) { ResetList(list, n, DefaultChara()); }
void ResetItemList(cVector<cItemData>& list, std::uint32_t n) { ResetList(list, n, DefaultItem()); }

void ReadBackgroundList(cVector<cBackgroundData>& list, cRecordReader& in) { ReadRecordList(in, list); }

// Hands a cleared record to the list reader as the prototype, where the background list above
// leaves the choice to ReadRecordList.
void ReadStringRecordList(cVector<cStageStringData>& list, cRecordReader& in) {
    cStageStringData cleared;
    cleared.Clear();
    ReadRecordList(in, list, cleared);
}
