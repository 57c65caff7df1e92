// A record with members of every element size, a member added above version
// 150, two strings and a list of small records; its layout as the Python
// reference reads it; and the bridge to that reference.
#pragma once

#include "support/reference.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/record.h"
#include "support/files.h"

namespace recordtest {

// What every records test starts from: the report log open in the scratch
// folder, the current data version, no carriage-return stripping.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        g_bStripCR = 0;
    }
    static std::string ReportLog() { return testfiles::Read("Report_Game.txt"); }
};

// A 32-bit word as the file stores it.
inline std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

class cTestItem : public cRecord {
public:
    std::int32_t m_nId = 7;
    std::int16_t m_nPair[2] = {1, 2};
    std::string m_strName = "item";

    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nId);
        AddShort(m_nPair, 2);
        AddString(&m_strName);
    }
};

class cTestRecord : public cRecord {
public:
    double m_dSpeed = 1.5;
    std::int32_t m_nCount = 3;
    std::int16_t m_nShorts[3] = {-1, 2, 300};
    std::uint8_t m_Flags[5] = {1, 0, 1, 0, 255};
    std::int32_t m_nAdded = 42;  // exists above version 150
    std::string m_strName = "名前";
    std::string m_strNote = "note";
    cVector<cTestItem> m_Items;

    cTestRecord() = default;
    cTestRecord(const cTestRecord& source) : cRecord(source) { CopyMembers(source); }
    cTestRecord& operator=(const cTestRecord& source) {
        cRecord::operator=(source);
        CopyMembers(source);
        return *this;
    }

    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddDouble(&m_dSpeed);
        AddInt(&m_nCount);
        AddShort(m_nShorts, 3);
        AddByte(m_Flags, 5);
        if (version > 150) AddInt(&m_nAdded);
        AddString(&m_strName);
        AddString(&m_strNote);
    }
    void Read(cRecordReader& in) override {
        cRecord::Read(in);
        ReadRecordList(in, m_Items);
    }
    void Write(cRecordWriter& out) override {
        cRecord::Write(out);
        WriteRecordList(out, m_Items);
    }

private:
    void CopyMembers(const cTestRecord& source) {
        m_dSpeed = source.m_dSpeed;
        m_nCount = source.m_nCount;
        std::memcpy(m_nShorts, source.m_nShorts, sizeof m_nShorts);
        std::memcpy(m_Flags, source.m_Flags, sizeof m_Flags);
        m_nAdded = source.m_nAdded;
        m_strName = source.m_strName;
        m_strNote = source.m_strNote;
        m_Items = source.m_Items;
        CopyFieldTables(source);
    }
};

// The same layout for the reference (names in the order of the dump).
inline const char* const kTestSchema = R"({
  "fields": [
    {"name": "speed", "size": 8, "count": 1, "default": [1.5]},
    {"name": "count", "size": 4, "count": 1, "default": [3]},
    {"name": "shorts", "size": 2, "count": 3, "default": [-1, 2, 300]},
    {"name": "flags", "size": 1, "count": 5, "default": [1, 0, 1, 0, 255]},
    {"name": "added", "size": 4, "count": 1, "from": 151, "default": [42]}],
  "strings": [{"name": "name", "default": "\u540d\u524d"}, {"name": "note", "default": "note"}],
  "lists": [{"name": "items", "element": {
    "fields": [{"name": "id", "size": 4, "count": 1, "default": [7]},
               {"name": "pair", "size": 2, "count": 2, "default": [1, 2]}],
    "strings": [{"name": "name", "default": "item"}]}}]
})";

// Values other than the defaults, with a CP932 text, an empty text and a CR.
inline const char* const kTestValues = R"({
  "speed": [-2.25], "count": [123456], "shorts": [7, -8, 9], "flags": [9, 8, 7, 6, 5], "added": [-77],
  "name": "\u30bd\u8868\u793a", "note": "a\r\nb",
  "items": [{"id": [1], "pair": [10, 11], "name": ""},
            {"id": [2], "pair": [20, 21], "name": "\u3042"},
            {"id": [3], "pair": [30, 31], "name": "third"}]
})";

// kTestValues set on a record in C++ (plain literals are CP932).
inline void SetTestValues(cTestRecord& r) {
    r.m_dSpeed = -2.25;
    r.m_nCount = 123456;
    const std::int16_t shorts[3] = {7, -8, 9};
    std::memcpy(r.m_nShorts, shorts, sizeof shorts);
    const std::uint8_t flags[5] = {9, 8, 7, 6, 5};
    std::memcpy(r.m_Flags, flags, sizeof flags);
    r.m_nAdded = -77;
    r.m_strName = "ソ表示";
    r.m_strNote = "a\r\nb";
    r.m_Items.resize(3);
    const char* names[3] = {"", "あ", "third"};
    for (int i = 0; i < 3; ++i) {
        r.m_Items[i].m_nId = i + 1;
        r.m_Items[i].m_nPair[0] = static_cast<std::int16_t>(10 * (i + 1));
        r.m_Items[i].m_nPair[1] = static_cast<std::int16_t>(10 * (i + 1) + 1);
        r.m_Items[i].m_strName = names[i];
    }
}

inline std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The record's values in the reference's dump form.
inline std::string Dump(const cTestRecord& r) {
    std::ostringstream out;
    out << "speed " << Hex(&r.m_dSpeed, 8) << "\ncount " << Hex(&r.m_nCount, 4) << "\nshorts "
        << Hex(r.m_nShorts, 6) << "\nflags " << Hex(r.m_Flags, 5) << "\nadded " << Hex(&r.m_nAdded, 4) << "\nname "
        << Hex(r.m_strName.data(), r.m_strName.size()) << "\nnote " << Hex(r.m_strNote.data(), r.m_strNote.size())
        << "\nitems " << r.m_Items.size() << "\n";
    for (std::size_t i = 0; i < r.m_Items.size(); ++i) {
        const cTestItem& e = r.m_Items[i];
        const std::string p = "items[" + std::to_string(i) + "].";
        out << p << "id " << Hex(&e.m_nId, 4) << "\n"
            << p << "pair " << Hex(e.m_nPair, 4) << "\n"
            << p << "name " << Hex(e.m_strName.data(), e.m_strName.size()) << "\n";
    }
    return out.str();
}

// Runs the reference with fixed arguments (file names of the test's scratch
// folder) and gives its standard output.
inline std::string RunReference(const std::string& arguments) { return testref::Run("records.py", arguments); }

// The reference's writer: the file and the offsets of its count and length words.
inline std::vector<std::size_t> ReferenceWrite(const std::string& out, const char* values = kTestValues,
                                               int version = 217, const char* schema = kTestSchema) {
    testfiles::Write("schema.json", schema);
    testfiles::Write("values.json", values);
    return testref::Offsets(RunReference("write schema.json values.json " + out + " --version " + std::to_string(version)));
}

// Makes every write of this process beyond limit bytes fail (as a full disk
// would), while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit lowered = m_Old;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_Old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Old{};
};

}  // namespace recordtest
