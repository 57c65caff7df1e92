#include "platform/base/record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/record_fixture.h"
#include "support/files.h"

namespace {

using recordtest::cTestItem;
using recordtest::cTestRecord;
using recordtest::Dump;

std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += static_cast<char>(b);
    return out;
}

std::string Word(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// The record of the format's own example: one 32-bit member, one member of
// two 16-bit elements, two strings.
class cExampleRecord : public cRecord {
public:
    std::int32_t m_nValue = 5;
    std::uint16_t m_Pair[2] = {1, 2};
    std::string m_strFirst = "ab";
    std::string m_strSecond;

    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nValue);
        AddShort(m_Pair, 2);
        AddString(&m_strFirst);
        AddString(&m_strSecond);
    }
};

class cNoStrings : public cRecord {
public:
    std::int32_t m_nValue = 1;
    std::int32_t m_nOther = 2;
    void DeclareFields(std::int32_t version) override {
        cRecord::DeclareFields(version);
        AddInt(&m_nValue);
        AddInt(&m_nOther);
    }
};

using Records = recordtest::RecordsTest;

TEST_F(Records, WritesTheFormatsOwnExampleByteForByte) {
    cExampleRecord record;
    ASSERT_TRUE(record.Save("example.dat"));
    EXPECT_EQ(testfiles::Read("example.dat"),
              Bytes({0xD9, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1, 0, 2, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x62, 0, 1, 0, 0, 0}));

    cExampleRecord read;
    read.m_nValue = 0;
    read.m_strFirst = "x";
    read.m_strSecond = "y";
    g_nFileVersion = 0;
    ASSERT_TRUE(read.Load("example.dat"));
    EXPECT_EQ(g_nFileVersion.load(), 217);
    EXPECT_EQ(read.m_nValue, 5);
    EXPECT_EQ(read.m_Pair[1], 2);
    EXPECT_EQ(read.m_strFirst, "ab");
    EXPECT_EQ(read.m_strSecond, "");
}

TEST_F(Records, SaveThenLoadGivesEqualMembersAndTheCurrentLayout) {
    cTestRecord written;
    recordtest::SetTestValues(written);
    ASSERT_TRUE(written.Save("r.dat"));
    cTestRecord read;
    ASSERT_TRUE(read.Load("r.dat"));
    EXPECT_EQ(Dump(read), Dump(written));
    EXPECT_EQ(g_nFileVersion.load(), 217);
    // The tables describe version 217 after a read.
    EXPECT_EQ(read.FieldCount(), 5);
    EXPECT_EQ(read.StringCount(), 2);
}

TEST_F(Records, StringsAreWrittenAsLengthPlusOneAndReadUpToTheirNul) {
    struct Case {
        std::string text;
        std::string bytes;
        std::string readBack;
    } cases[] = {
        {"", Word(1), ""},
        {"abc", Word(4) + "abc" + '\0', "abc"},
        {"あ", Word(3) + "\x82\xA0" + '\0', "あ"},
        {"ソ", Word(3) + "\x83\x5C" + '\0', "ソ"},
        {std::string("ab\0cd", 5), Word(3) + "ab" + '\0', "ab"},
    };
    for (const Case& c : cases) {
        cRecordWriter out("s.dat");
        WriteString(out, c.text);
        const std::string written(out.Bytes().begin() + 4, out.Bytes().end());
        EXPECT_EQ(written, c.bytes) << c.text;
        cRecordReader in("s.dat", out.Bytes());
        std::string text = "old";
        ReadString(in, text);
        EXPECT_EQ(text, c.readBack);
        EXPECT_TRUE(in.AtEnd());
    }
    // A stored text without a NUL in its bytes is taken whole; a length of 0
    // reads as the empty string.
    const std::string stored = Word(217) + Word(3) + "xyz" + Word(0);
    cRecordReader in("s.dat", std::vector<std::uint8_t>(stored.begin(), stored.end()));
    std::string text;
    ReadString(in, text);
    EXPECT_EQ(text, "xyz");
    text = "old";
    ReadString(in, text);
    EXPECT_EQ(text, "");
}

TEST_F(Records, CarriageReturnsGoFromEveryStringOnlyUnderTheSwitch) {
    cTestRecord written;
    written.m_strName = "a\r\nb";
    ASSERT_TRUE(written.Save("cr.dat"));
    for (std::int32_t strip : {0, 1}) {
        g_bStripCR = strip;
        cTestRecord read;
        ASSERT_TRUE(read.Load("cr.dat"));
        EXPECT_EQ(read.m_strName, strip ? "a\nb" : "a\r\nb");
    }
    // Strings that the file does not hold lose theirs too.
    g_bStripCR = 1;
    testfiles::Write("none.dat", Word(217) + Word(0) + Word(0) + Word(0));
    cTestRecord read;
    read.m_strNote = "\rx\r";
    ASSERT_TRUE(read.Load("none.dat"));
    EXPECT_EQ(read.m_strNote, "x");
}

TEST_F(Records, AnOlderFileKeepsTheDefaultsOfTheMembersItLacks) {
    recordtest::ReferenceWrite("v150.dat", recordtest::kTestValues, 150);
    cTestRecord read;
    read.m_nAdded = 99;
    ASSERT_TRUE(read.Load("v150.dat"));
    EXPECT_EQ(g_nFileVersion.load(), 150);
    EXPECT_EQ(read.m_nAdded, 99);
    EXPECT_EQ(read.m_nCount, 123456);
    EXPECT_EQ(read.m_strNote, "a\r\nb");
    ASSERT_EQ(read.m_Items.size(), 3u);
    EXPECT_EQ(read.m_Items[2].m_strName, "third");

    // Written again it is a file of version 217 with the member.
    ASSERT_TRUE(read.Save("v217.dat"));
    recordtest::ReferenceWrite("reference.dat", R"({"added": [99], "speed": [-2.25], "count": [123456],
        "shorts": [7, -8, 9], "flags": [9, 8, 7, 6, 5], "name": "\u30bd\u8868\u793a", "note": "a\r\nb",
        "items": [{"id": [1], "pair": [10, 11], "name": ""}, {"id": [2], "pair": [20, 21], "name": "\u3042"},
                  {"id": [3], "pair": [30, 31], "name": "third"}]})");
    EXPECT_EQ(testfiles::Read("v217.dat"), testfiles::Read("reference.dat"));
}

TEST_F(Records, FewerFieldsThanDeclaredReadAndMoreRunIntoTheFailedAccess) {
    // Two of the three declared members, no strings.
    cNoStrings fewer;
    testfiles::Write("fewer.dat", Word(217) + Word(1) + Word(10) + Word(0));
    ASSERT_TRUE(fewer.Load("fewer.dat"));
    EXPECT_EQ(fewer.m_nValue, 10);
    EXPECT_EQ(fewer.m_nOther, 2);
    EXPECT_EQ(ReportLog(), "");

    // Four fields for two declared: the extra two land in the first member,
    // one failed access is logged; an extra string is read and dropped.
    cNoStrings more;
    testfiles::Write("more.dat", Word(217) + Word(4) + Word(10) + Word(20) + Word(30) + Word(40) + Word(1) +
                                     Word(4) + "abc" + '\0' + Word(1) + Word(0));
    ASSERT_TRUE(more.Load("more.dat"));
    EXPECT_EQ(more.m_nValue, 40);
    EXPECT_EQ(more.m_nOther, 20);
    const std::string log = ReportLog();
    EXPECT_NE(log.find("err V[2] ( 2 , "), std::string::npos) << log;
    EXPECT_NE(log.find("err V[0] ( 0 , "), std::string::npos) << log;

    // With strings declared, extra strings land in the first one.
    cExampleRecord strings;
    testfiles::Write("strings.dat", Word(217) + Word(0) + Word(3) + Word(2) + "a" + '\0' + Word(2) + "b" + '\0' +
                                        Word(2) + "c" + '\0');
    ASSERT_TRUE(strings.Load("strings.dat"));
    EXPECT_EQ(strings.m_strFirst, "c");
    EXPECT_EQ(strings.m_strSecond, "b");
}

TEST_F(Records, ShortFilesReadAsFarAsTheyGo) {
    // Shorter than the version word: version 0; ending after it: nothing read.
    cTestRecord expected;
    expected.m_nAdded = 99;
    for (const std::string& content : {std::string(), std::string("\xD9"), std::string("\xD9\0\0", 3), Word(217)}) {
        testfiles::Write("short.dat", content);
        g_nFileVersion = 5;
        cTestRecord read;
        read.m_nAdded = 99;
        ASSERT_TRUE(read.Load("short.dat"));
        EXPECT_EQ(g_nFileVersion.load(), content.size() < 4 ? 0 : 217);
        EXPECT_EQ(Dump(read), Dump(expected));
    }
    // A member cut partway keeps the bytes that were not read.
    testfiles::Write("cut.dat", Word(217) + Word(5) + std::string(8, '\0') + "\x01\x02");
    cTestRecord cut;
    cut.m_nCount = 0x7F7F7F7F;
    ASSERT_TRUE(cut.Load("cut.dat"));
    EXPECT_EQ(static_cast<std::uint32_t>(cut.m_nCount), 0x7F7F0201u);
    EXPECT_EQ(ReportLog(), "");
}

// Readers that take a file only when it is whole ask whether any read ran
// past its end: every cut of a record says so, the whole record does not,
// and neither does a count that the file holds, while one it cannot is cut
// and says so.
TEST_F(Records, AShortReadIsToldOfEveryCut) {
    cTestRecord written;
    recordtest::SetTestValues(written);
    cRecordWriter out("whole.dat");
    written.Write(out);
    const std::vector<std::uint8_t>& whole = out.Bytes();
    for (std::size_t size = 4; size <= whole.size(); ++size) {
        cRecordReader in("cut.dat", std::vector<std::uint8_t>(whole.begin(), whole.begin() + size));
        cTestRecord read;
        in.ReadRecord(read);
        EXPECT_EQ(in.ShortRead(), size < whole.size()) << size;
    }
    const std::string counts = Word(217) + Word(2) + Word(8) + Word(7);
    cRecordReader in("counts.dat", std::vector<std::uint8_t>(counts.begin(), counts.end()));
    EXPECT_EQ(in.ReadCount(4), 2u);
    EXPECT_FALSE(in.ShortRead());
    EXPECT_EQ(in.ReadCount(4), 1u) << "8 elements of 4 bytes in the 4 bytes left";
    EXPECT_TRUE(in.ShortRead());
}

TEST_F(Records, LoadOpensErrForAnEmptyNameAndFailsOnlyWhenNothingOpens) {
    cTestRecord record;
    EXPECT_FALSE(record.Load(""));
    EXPECT_FALSE(record.Load("missing.dat"));
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(record.Load("folder"));
    testfiles::Write("err", Word(217) + Word(0) + Word(1) + Word(3) + "ok" + '\0');
    EXPECT_TRUE(record.Load(""));
    EXPECT_EQ(record.m_strName, "ok");
}

TEST_F(Records, ListsReadToTheirCountWithDefaultElements) {
    cTestRecord written;
    recordtest::SetTestValues(written);
    cRecordWriter out("list.dat");
    written.Write(out);
    // The list's elements start at byte 63 and take 20, 23 and 26 bytes. Cut
    // inside the second element's string: the list keeps its count of three,
    // the second element is read as far as it goes, the third keeps its
    // defaults.
    ASSERT_EQ(out.Bytes().size(), 63u + 20 + 23 + 26);
    const std::vector<std::uint8_t> cut(out.Bytes().begin(), out.Bytes().begin() + 102);
    cRecordReader in("list.dat", cut);
    cTestRecord read;
    in.ReadRecord(read);
    ASSERT_EQ(read.m_Items.size(), 3u);
    EXPECT_EQ(read.m_Items[0].m_nId, 1);
    EXPECT_EQ(read.m_Items[1].m_nId, 2);
    EXPECT_EQ(read.m_Items[1].m_nPair[1], 21);
    EXPECT_EQ(read.m_Items[1].m_strName, "");
    EXPECT_EQ(read.m_Items[2].m_nId, 7);
    EXPECT_EQ(read.m_Items[2].m_strName, "item");
}

TEST_F(Records, CountsBeyondTheFileAreCutWithOneLineNamingFileRecordAndOffset) {
    cTestRecord written;
    written.m_Items.clear();
    cRecordWriter out("big.dat");
    written.Write(out);
    std::string bytes(out.Bytes().begin(), out.Bytes().end() - 4);
    const std::size_t countOffset = bytes.size();
    bytes += Word(0xFFFFFFFF) + std::string(20, '\0');
    testfiles::Write("big.dat", bytes);
    cTestRecord read;
    ASSERT_TRUE(read.Load("big.dat"));
    // 20 bytes hold two bodies of at least 8 bytes.
    ASSERT_EQ(read.m_Items.size(), 2u);
    EXPECT_EQ(read.m_Items[0].m_nId, 7);
    EXPECT_EQ(ReportLog(), "Record file \"big.dat\", recordtest::cTestRecord, offset " + std::to_string(countOffset) +
                               ": list count 4294967295 is more than the file holds; read as 2\n");

    // A string length is cut to the bytes left.
    testfiles::Write("long.dat", Word(217) + Word(0) + Word(1) + Word(1000) + "abc");
    cExampleRecord text;
    ASSERT_TRUE(text.Load("long.dat"));
    EXPECT_EQ(text.m_strFirst, "abc");
    EXPECT_NE(ReportLog().find("cExampleRecord, offset 12: string length 1000 is more than the file holds; read as 3"),
              std::string::npos);
}

TEST_F(Records, CopiesDescribeTheirOwnMembers) {
    cTestRecord source;
    recordtest::SetTestValues(source);
    source.DeclareFields(217);
    const auto inside = [](const cTestRecord& r, const void* p) {
        const auto* begin = reinterpret_cast<const char*>(&r);
        return p >= begin && p < begin + sizeof(cTestRecord);
    };
    cTestRecord copy(source);
    cTestRecord assigned;
    assigned = source;
    for (cTestRecord* r : {&copy, &assigned}) {
        ASSERT_EQ(r->FieldCount(), 5);
        for (std::int32_t i = 0; i < r->FieldCount(); ++i) {
            EXPECT_EQ(r->FieldAt(i).m_pOwner, r);
            EXPECT_TRUE(inside(*r, r->FieldAt(i).m_pMember));
        }
        for (std::int32_t i = 0; i < r->StringCount(); ++i) EXPECT_TRUE(inside(*r, r->StringFieldAt(i).m_pMember));
        r->Clear();
    }
    EXPECT_EQ(source.m_nCount, 123456);
    EXPECT_EQ(source.m_strName, "ソ表示");
    EXPECT_EQ(copy.m_nCount, 0);

    // A record with the copy of the base alone never points into its source,
    // and elements that a growing list moves still write themselves.
    cVector<cTestItem> items(1);
    items[0].m_nId = 1;
    items[0].DeclareFields(217);
    for (int i = 2; i <= 50; ++i) items.emplace_back().m_nId = i;
    for (const cTestItem& item : items)
        for (std::int32_t i = 0; i < item.FieldCount(); ++i)
            EXPECT_EQ(const_cast<cTestItem&>(item).FieldAt(i).m_pOwner, &item);
    cRecordWriter out("items.dat");
    WriteRecordList(out, items);
    cRecordReader in("items.dat", out.Bytes());
    cVector<cTestItem> read;
    ReadRecordList(in, read);
    ASSERT_EQ(read.size(), 50u);
    EXPECT_EQ(read[49].m_nId, 50);

    // Assign copies values through the tables.
    cTestRecord target;
    target.Assign(source);
    const auto base = [](const cTestRecord& r) { return Dump(r).substr(0, Dump(r).find("items")); };
    EXPECT_EQ(base(target), base(source));
    EXPECT_TRUE(target.m_Items.empty());
}

TEST_F(Records, ClearZeroesEveryMemberAndEmptiesEveryString) {
    cTestRecord record;
    record.Clear();
    EXPECT_EQ(record.m_dSpeed, 0.0);
    EXPECT_EQ(record.m_nShorts[2], 0);
    EXPECT_EQ(record.m_Flags[4], 0);
    EXPECT_EQ(record.m_nAdded, 0);
    EXPECT_EQ(record.m_strName, "");
}

}  // namespace
