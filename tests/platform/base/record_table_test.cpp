// The field tables that every record of a class shares: one per class and
// version, never one version's layout in a record declared at another, and
// copies that describe their own members.
#include "platform/base/record_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/record.h"
#include "platform/base/record_fixture.h"
#include "support/files.h"

namespace {

using recordtest::cTestItem;
using recordtest::cTestRecord;
using recordtest::Dump;
using recordtest::Word;

std::string Written(cRecord& record) {
    cRecordWriter out("written.dat");
    record.Write(out);
    return std::string(out.Bytes().begin() + 4, out.Bytes().end());
}

// A class of this file alone, so that its tables are built in the order the
// tests declare it: a member added at 100, a string dropped at 50, and a
// default copy.
class cLayered : public cRecord {
public:
    std::int32_t m_nFirst = 1;
    std::int16_t m_nAdded = 2;  // from 100
    std::uint8_t m_nLast = 3;
    std::string m_strOld = "old";  // below 50
    std::string m_strName = "name";

    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nFirst);
        if (version >= 100) AddShort(&m_nAdded);
        AddByte(&m_nLast);
        if (version < 50) AddString(&m_strOld);
        AddString(&m_strName);
    }
};

class RecordTables : public recordtest::RecordsTest {};

TEST_F(RecordTables, RecordsDeclaredAtDifferentVersionsKeepTheirOwnLayouts) {
    // Versions outside 0 to 255 are kept apart from the others too.
    struct Case {
        std::int32_t version;
        std::int32_t fields;
        std::int32_t strings;
    } const cases[] = {{217, 3, 1}, {40, 2, 2}, {99, 2, 1}, {100, 3, 1}, {1000, 3, 1}, {-5, 2, 2}, {40, 2, 2}};
    std::vector<cLayered> records(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) records[i].DeclareFields(cases[i].version);
    // Looked at only once all of them are declared.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cLayered& r = records[i];
        const Case& c = cases[i];
        ASSERT_EQ(r.FieldCount(), c.fields) << c.version;
        ASSERT_EQ(r.StringCount(), c.strings) << c.version;
        EXPECT_EQ(r.FieldAt(0).m_pMember, &r.m_nFirst) << c.version;
        EXPECT_EQ(r.FieldAt(c.fields - 1).m_pMember, &r.m_nLast) << c.version;
        if (c.fields == 3) {
            EXPECT_EQ(r.FieldAt(1).m_pMember, &r.m_nAdded) << c.version;
        }
        EXPECT_EQ(r.StringFieldAt(0).m_pMember, c.strings == 2 ? &r.m_strOld : &r.m_strName) << c.version;
        EXPECT_EQ(r.FieldAt(0).m_pOwner, &r);
    }

    // Files of two versions read one after the other, in both orders, each
    // into a record of its own.
    recordtest::ReferenceWrite("v150.dat", recordtest::kTestValues, 150);
    recordtest::ReferenceWrite("v217.dat", recordtest::kTestValues, 217);
    cTestRecord expected;
    recordtest::SetTestValues(expected);
    cTestRecord expectedOld = expected;
    expectedOld.m_nAdded = 99;
    for (const bool oldFirst : {true, false}) {
        cTestRecord old;
        cTestRecord current;
        old.m_nAdded = 99;
        current.m_nAdded = 99;
        cTestRecord* const order[2] = {oldFirst ? &old : &current, oldFirst ? &current : &old};
        for (cTestRecord* r : order) ASSERT_TRUE(r->Load(r == &old ? "v150.dat" : "v217.dat"));
        EXPECT_EQ(Dump(old), Dump(expectedOld)) << oldFirst;
        EXPECT_EQ(Dump(current), Dump(expected)) << oldFirst;
        EXPECT_EQ(old.FieldCount(), 5);
    }
    EXPECT_EQ(ReportLog(), "");
}

TEST_F(RecordTables, ACopyOfARecordReadAtAnOlderVersionWritesWhatItsSourceWrites) {
    // A class with a default copy, read at 40: the added member keeps its
    // value, the dropped string is read, and the copy writes version 217.
    const std::string body = Word(2) + Word(5) + "\x06" + Word(2) + Word(2) + "a" + '\0' + Word(2) + "b" + '\0';
    cRecordReader in("layered.dat", std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), 40);
    cLayered read;
    read.m_nAdded = 7;
    in.ReadRecord(read);
    EXPECT_EQ(read.m_strOld, "a");
    const std::string current = Word(3) + Word(5) + "\x07" + '\0' + "\x06" + Word(1) + Word(2) + "b" + '\0';
    for (const std::int32_t lastDeclared : {217, 40}) {
        read.DeclareFields(lastDeclared);
        cLayered copy(read);
        EXPECT_EQ(copy.FieldCount(), read.FieldCount()) << lastDeclared;
        EXPECT_EQ(Written(copy), current) << lastDeclared;
        EXPECT_EQ(Written(read), current) << lastDeclared;
    }

    // A class that copies through CopyFieldTables, with a list of records
    // of the default copy, read at 150 and copied after the source was
    // declared at the current version and at the file's.
    recordtest::ReferenceWrite("v150.dat", recordtest::kTestValues, 150);
    cTestRecord source;
    source.m_nAdded = 99;
    ASSERT_TRUE(source.Load("v150.dat"));
    const std::string expected = Written(source);
    for (const std::int32_t lastDeclared : {217, 150}) {
        source.DeclareFields(lastDeclared);
        cTestRecord copy(source);
        cTestRecord assigned;
        assigned = source;
        EXPECT_EQ(copy.FieldCount(), source.FieldCount()) << lastDeclared;
        EXPECT_EQ(Written(copy), expected) << lastDeclared;
        EXPECT_EQ(Written(assigned), expected) << lastDeclared;
        cTestItem item(source.m_Items[1]);
        EXPECT_EQ(Written(item), Written(source.m_Items[1])) << lastDeclared;
    }
    EXPECT_EQ(ReportLog(), "");
}

// A declaration that no table can keep as written is logged, and reading
// and writing stay within the record.
std::int32_t g_nElsewhere = 11;

class cOutside : public cRecord {
public:
    std::int32_t m_nBefore = 0;
    std::int32_t m_nAfter = 0;
    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nBefore);
        AddInt(&g_nElsewhere);
        AddInt(&m_nAfter);
    }
};

class cNoParentFirst : public cRecord {
public:
    std::int32_t m_nValue = 4;
    void DeclareFields(std::int32_t) override { AddInt(&m_nValue); }
};

TEST_F(RecordTables, DeclarationsNoTableCanKeepAreLogged) {
    // A member outside its record keeps its place in the file and nothing
    // else: its bytes are passed over and written as zeros.
    const std::string body = Word(3) + Word(1) + Word(2) + Word(3) + Word(0);
    cRecordReader in("outside.dat", std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), 217);
    cOutside outside;
    in.ReadRecord(outside);
    EXPECT_EQ(outside.m_nBefore, 1);
    EXPECT_EQ(outside.m_nAfter, 3);
    EXPECT_EQ(g_nElsewhere, 11);
    EXPECT_EQ(outside.FieldAt(1).m_pMember, nullptr);
    EXPECT_EQ(Written(outside), Word(3) + Word(1) + Word(0) + Word(3) + Word(0));
    EXPECT_NE(ReportLog().find("cOutside declares a member that lies outside the record"), std::string::npos)
        << ReportLog();

    // An override that does not begin with its parent's declaration still
    // reads and writes its members; called directly, it is reported.
    cNoParentFirst record;
    EXPECT_EQ(Written(record), Word(1) + Word(4) + Word(0));
    EXPECT_EQ(ReportLog().find("cNoParentFirst"), std::string::npos);
    record.DeclareFields(217);
    EXPECT_NE(ReportLog().find("cNoParentFirst declares a member before its parent's DeclareFields"),
              std::string::npos)
        << ReportLog();
}

// Another class of this file, whose tables the threads below build at once.
class cRaced : public cRecord {
public:
    std::int32_t m_nA = 0;
    std::int32_t m_nB = 0;
    std::uint8_t m_nC = 0;
    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nA);
        if (version % 2 == 0) AddInt(&m_nB);
        if (version % 3 == 0) AddByte(&m_nC);
    }
};

TEST_F(RecordTables, ThreadsDeclaringOneClassAtOnceGetTheSameTables) {
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    std::vector<int> wrong(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            cRaced record;
            for (std::int32_t version = 300; version >= -20; --version) {
                record.DeclareFields(version);
                const std::int32_t fields = 1 + (version % 2 == 0) + (version % 3 == 0);
                if (record.FieldCount() != fields) ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << t;
}

}  // namespace
