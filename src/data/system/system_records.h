// The small records inside the system data: status-bar items, menu entries,
// the ranking kinds of a play kind, and the keys of "System.ini".
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/record.h"

// One item of the play screen's status bar.
class cStatusItemData : public cRecord {
public:
    std::int32_t m_bShow = 0;
    std::int32_t m_bIcon = 0;  // a 16-pixel icon instead of the label
    std::string m_strLabel;
    std::int32_t m_bValueOnGauge = 0;  // from 204: the gauges print their value too
    std::int32_t m_nWidth = 0;  // cells of 16 pixels for the value

    cStatusItemData() = default;
    cStatusItemData(std::int32_t show, std::int32_t icon, std::string label, std::int32_t width)
        : m_bShow(show), m_bIcon(icon), m_strLabel(std::move(label)), m_nWidth(width) {}

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override { WriteHooked(out); }
};

class cMenuItemData : public cRecord {
public:
    std::int32_t m_bEnabled = 1;
    std::string m_strText;

    cMenuItemData() = default;
    explicit cMenuItemData(std::string text) : m_strText(std::move(text)) {}

    void DeclareFields(std::int32_t version) override;
};

// The rankings of one play kind: the switch, and one byte per ranking kind
// (score, remaining time, clear time, remaining HP, remaining SP).
class cModeChoiceData : public cRecord {
public:
    std::int32_t m_bEnabled = 0;
    cVector<std::uint8_t> m_Choices = cVector<std::uint8_t>(5, 0);

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

// A key that "System.ini" may set, with its default.
class cIniKeyData : public cRecord {
public:
    std::int32_t m_nKind = 0;  // 0 integer key, 1 text key
    std::string m_strKey;
    std::int32_t m_nValue = 0;
    std::string m_strValue;

    cIniKeyData() = default;
    cIniKeyData(std::int32_t kind, std::string key, std::int32_t value, std::string text)
        : m_nKind(kind), m_strKey(std::move(key)), m_nValue(value), m_strValue(std::move(text)) {}

    void DeclareFields(std::int32_t version) override;
};
