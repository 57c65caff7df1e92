/*
 * Declares how the small system records are stored. The declaration order is the file's order and
 * differs from the member order in places, so members may be moved but these calls may not.
 */
#include "data/system/system_records.h"

void cStatusItemData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bShow);
    AddInt(&m_bIcon);
    AddInt(&m_nWidth);
    if (version >= 204) AddInt(&m_bValueOnGauge);
    AddString(&m_strLabel);
}

void cStatusItemData::Read(cRecordReader& in) {
    // The base read comes first, so the value set below for older files is not overwritten by it.
    cRecord::Read(in);
    // Before the switch existed the gauges always printed their value.
    if (in.Version() < 204) m_bValueOnGauge = 1;
}

void cMenuItemData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bEnabled);
    AddString(&m_strText);
}

void cModeChoiceData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bEnabled);
}

void cModeChoiceData::Read(cRecordReader& in) {
    // The choices are no declared field; their list follows the record's fields directly, here and
    // in Write.
    cRecord::Read(in);
    ReadValueList(in, m_Choices);
}

void cModeChoiceData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteValueList(out, m_Choices);
}

void cIniKeyData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nKind);
    AddInt(&m_nValue);
    AddString(&m_strKey);
    AddString(&m_strValue);
}
