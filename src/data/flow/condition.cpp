/*
 * Reads and writes the stored form of conditions and key conditions, and brings conditions from
 * older files up to the current numbering. DeclareFields names the stored members in file order,
 * with the version choosing the layout, so the order of the Add calls is part of the format. Read
 * first lets the base class fill those members, then renumbers them in place. The list readers at
 * the end supply the cleared element that each entry is read over.
 */
#include "data/flow/condition.h"

#include <utility>

// ---------------------------------------------------------------------------
// cEdCondition

void cEdCondition::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_nKind);
    AddInt(&m_nValue);
    // An older file leaves these members as they were before the read, which is zero for elements
    // from ReadConditionList: a constant source and object self.
    if (version >= 110) {
        AddInt(&m_nRandMin);
        AddInt(&m_nRandMax);
        AddByte(&m_nObject);
        AddByte(&m_nStatus);
        AddByte(&m_nCompare);
        AddByte(&m_nScope);
        AddShort(&m_nVarIndex);
        AddByte(&m_nSource);
        AddByte(&m_nSrcObject);
        AddByte(&m_nSrcStatus);
        AddByte(&m_nSrcScope);
        AddShort(&m_nSrcIndex);
    } else {
        AddShort(&m_nOldWords[0]);
        AddShort(&m_nOldWords[1]);
    }
    AddByte(&m_nOp);
    if (version >= 43) AddByte(&m_bPercent);
    AddByte(&m_nRange);
}

namespace {

// The status insertions of old files, on one compared status: a status (not
// of the system) at or above the inserted place moves up by one.
void ShiftStatus(std::uint8_t& status, std::uint8_t object, std::int8_t from) {
    if (static_cast<std::int8_t>(object) != 2 && static_cast<std::int8_t>(status) >= from) ++status;
}

}  // namespace

void cEdCondition::Read(cRecordReader& in) {
    cRecord::Read(in);
    const std::int32_t version = in.Version();
    // The highest limit below is 210, so this is only a shortcut.
    if (version >= 217) return;
    // Values compare as signed 8-bit numbers, as the members were declared
    // by the versions that wrote them.
    if (version < 160 && m_nKind >= 5) m_nKind = static_cast<std::int8_t>(m_nKind + 2);
    // Must follow the kind shift: an old 5 or 6 has become 7 or 8 by now, so only version 160
    // files get here with kind 6.
    if (version < 161 && m_nKind == 6 && static_cast<std::int8_t>(m_nStatus) == 2) m_nOp ^= 1;
    // The order matters: in a version 150 file status 9 passes the first step and becomes 10 in
    // the second; reversed, it would end at 11.
    for (const auto& [below, from] : {std::pair<std::int32_t, std::int8_t>{168, 10}, {203, 5}}) {
        if (version >= below || m_nKind != 4) continue;
        if (static_cast<std::int8_t>(m_nCompare) == 0) ShiftStatus(m_nStatus, m_nObject, from);
        if (static_cast<std::int8_t>(m_nSource) == 2) ShiftStatus(m_nSrcStatus, m_nSrcObject, from);
    }
    // Kind 5 here comes from versions 160 to 209, since the shift above turned older ones into 7.
    if (version < 210 && m_nKind == 5) ShiftStatus(m_nStatus, m_nObject, 6);
}

// ---------------------------------------------------------------------------
// cEdKeyCondition

void cEdKeyCondition::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_bMirror);
    AddShort(&m_nMinTime);
    AddShort(&m_nMaxTime);
    AddByte(&m_bAnyTime);
    AddByte(&m_nMode);
}

// The keys are no declared field; they follow the record as a list of their own, in the same order
// as in Write.
void cEdKeyCondition::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadValueList(in, m_Keys);
}

void cEdKeyCondition::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteValueList(out, m_Keys);
}

void cEdKeyCondition::NormalizeKeys() {
    Clear();
    // Cuts a longer list and pads a shorter one with 0.
    m_Keys.resize(kKeyEntryCount, 0);
}

// ---------------------------------------------------------------------------
// Lists

void ReadConditionList(cRecordReader& in, cVector<cEdCondition>& list) {
    // Made once: every definition of a stage has a condition list.
    static const cEdCondition prototype = [] {
        cEdCondition cleared;
        cleared.Clear();
        return cleared;
    }();
    ReadRecordList(in, list, prototype);
}

void ReadKeyConditionList(cRecordReader& in, cVector<cEdKeyCondition>& list) {
    cEdKeyCondition prototype;
    prototype.NormalizeKeys();
    ReadRecordList(in, list, prototype);
}
