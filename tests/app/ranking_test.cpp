// The rankings: places in a table, the file names by play kind, and the
// files held against the Python reference (tests/reference/ranking.py): the
// bytes written, the three-table files of old, and damaged files, which
// always read as five tables of 20 entries.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/ranking.h"
#include "data/reference_files.h"
#include "failed_write.h"
#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "support/files.h"
#include "support/reference.h"

namespace {

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x83 is negative and would index outside the
        // digits. As an unsigned byte it gives 8 and then 3.
        out += digits[static_cast<std::uint8_t>(c) >> 4];
        out += digits[static_cast<std::uint8_t>(c) & 15];
    }
    return out;
}

// The tables in the reference's reading form.
std::string Dump(const cRanking& ranking, bool damaged) {
    // The text has to match what ranking.py prints, character for character, because the tests
    // compare the two as strings. A change of form here needs the same change there.
    std::ostringstream out;
    out << "damaged " << (damaged ? 1 : 0) << "\n";
    for (std::size_t i = 0; i < ranking.m_Tables.size(); ++i) {
        const cRankTable& table = ranking.m_Tables[i];
        out << "table[" << i << "].order " << table.m_nOrder << "\n";
        for (std::size_t j = 0; j < table.m_Entries.size(); ++j) {
            const cRankEntry& e = table.m_Entries[j];
            // Unused places are printed too, with whatever value they hold. The name goes out in
            // hex, so that CP932 bytes, blanks or an empty name can't upset the comparison.
            out << "table[" << i << "][" << j << "] " << e.m_bUsed << " " << e.m_nValue << " " << Hex(e.m_strName)
                << "\n";
        }
    }
    return out.str();
}

std::string RunReference(const std::string& arguments) { return testref::Run("ranking.py", arguments); }

std::vector<std::size_t> WriteReference(const std::string& values, const std::string& out, int version = 217) {
    // Each call overwrites values.json, so the script has to run before the next set of values is
    // written.
    testfiles::Write("values.json", values);
    // The offsets the script prints tell where the counts lie in the file, which the damage test
    // needs to break them one by one.
    return testref::Offsets(RunReference("write values.json '" + out + "' --version " + std::to_string(version)));
}

std::vector<std::string> ReferenceDumps(const std::vector<std::string>& files) {
    std::vector<std::string> dumps;
    // One run of the script reads the whole list; the dumps come back in the order of the files.
    for (const std::vector<std::string>& lines : testref::ReadEach("ranking.py", "read", files)) {
        dumps.emplace_back();
        for (const std::string& line : lines)
            if (line.rfind("version ", 0) != 0) dumps.back() += line + "\n";
    }
    return dumps;
}

// A table of the given order whose first places hold these values.
cRankTable TableOf(std::int32_t order, const std::vector<std::int32_t>& values) {
    cRankTable table(order);
    // Fills the places directly, without AddEntry, so GetRankPos can be tested on its own. The
    // values must already be in the table's order and no more than 20; the names are p0, p1 and so
    // on.
    for (std::size_t i = 0; i < values.size(); ++i)
        table.m_Entries[i] = cRankEntry(StrFormatText("p%zu", i), values[i]);
    return table;
}

std::vector<std::int32_t> Values(const cRankTable& table) {
    std::vector<std::int32_t> values;
    // Empty places are skipped, so a result shorter than 20 shows how many are taken.
    for (const cRankEntry& e : table.m_Entries)
        if (e.m_bUsed != 0) values.push_back(e.m_nValue);
    return values;
}

class Ranking : public ::testing::Test {
protected:
    void SetUp() override {
        // The log comes first: the tests on damaged files read from it what Load reports.
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        // The parent folder is made before the three below it, one for each play kind that keeps
        // rankings.
        for (const char* folder : {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free"})
            host::CreateDirectory(folder);
    }
    static std::string ReportLog() { return testfiles::Read("Report_Game.txt"); }
    static bool Damaged(const std::string& log, const std::string& file) {
        // The quotes around the name are part of the search, so a file can't be taken for another
        // whose name merely ends the same way.
        return log.find("Ranking file \"" + file + "\" is damaged") != std::string::npos;
    }
    // The file as the program reads it, and whether it said it was damaged
    // (in what the report log gained meanwhile).
    static std::string OurReading(const std::string& file) {
        std::error_code ec;
        // Remembers the log's length, so that only lines added by this Load are searched. An
        // earlier report about the same file would otherwise count again.
        const std::uintmax_t before = std::filesystem::file_size("Report_Game.txt", ec);
        cRanking ranking;
        // No reference dump reads like this, so a file that can't be opened shows up as a
        // difference.
        if (!ranking.Load(file)) return "not opened";
        std::ifstream log("Report_Game.txt", std::ios::binary);
        // If the log's size could not be read, the search starts at its beginning. The lines must
        // have reached the file by the time Load returns for this to work.
        log.seekg(static_cast<std::streamoff>(ec ? 0 : before));
        const std::string added{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
        return Dump(ranking, Damaged(added, file));
    }
};

TEST_F(Ranking, TheReferenceHoldsTheLayout) { EXPECT_EQ(RunReference("selftest"), "ok\n"); }

TEST_F(Ranking, PlacesOfAValue) {
    // Twenty values from 2000 down to 100, so that no empty place is left to catch a poor one.
    const std::vector<std::int32_t> full = [] {
        std::vector<std::int32_t> v;
        for (int i = 0; i < 20; ++i) v.push_back(2000 - 100 * i);  // ... 200, 100
        return v;
    }();
    struct {
        std::int32_t order;
        std::vector<std::int32_t> held;
        std::int32_t value, place;
    } const cases[] = {
        // After the equal values, before the lower ones; an empty place takes anything.
        {1, {900, 800, 800, 700}, 800, 3},
        {1, {900, 800, 800, 700}, 1000, 0},
        {1, {900, 800, 800, 700}, 700, 4},
        {1, {900, 800, 800, 700}, INT_MIN, 4},
        {1, {}, -5, 0},
        // The play-time table: lower is better.
        {0, {6000}, 5000, 0},
        {0, {5000}, 5000, 1},
        {0, {5000, 6000}, 5500, 1},
        // A full table does not take its worst value, but one just above.
        {1, full, 100, -1},
        {1, full, 101, 19},
        {0, full, 2000, -1},
    };
    // The place is the first one that is empty or holds a worse value. For 800 in 900, 800, 800,
    // 700 the search passes three places and stops before the 700, giving 3. In the last case
    // lower is better and none of the values is above 2000, so no place is found and the result is
    // -1.
    for (const auto& c : cases) {
        EXPECT_EQ(TableOf(c.order, c.held).GetRankPos(c.value), c.place) << c.value << " order " << c.order;
    }
}

TEST_F(Ranking, AnEntryTakesItsPlaceAndTheTableKeepsTwenty) {
    cRankTable table = TableOf(1, {900, 800, 800, 700});
    // Goes behind the two equal values already there: p1 and p2 keep places 1 and 2, the new one
    // takes 3, and p3 with its 700 moves to 4.
    table.AddEntry("ソラ", 800);
    EXPECT_EQ(Values(table), (std::vector<std::int32_t>{900, 800, 800, 800, 700}));
    EXPECT_EQ(table.m_Entries[3].m_strName, "ソラ");
    EXPECT_EQ(table.m_Entries[2].m_strName, "p2");
    EXPECT_EQ(table.m_Entries.size(), 20u);

    std::vector<std::int32_t> values;
    // The values 100 down to 81. With 1000 put on top, 81 falls out and 82 becomes the last.
    for (int i = 0; i < 20; ++i) values.push_back(100 - i);
    cRankTable full = TableOf(1, values);
    full.AddEntry("top", 1000);
    ASSERT_EQ(full.m_Entries.size(), 20u);
    EXPECT_EQ(full.m_Entries[0].m_strName, "top");
    EXPECT_EQ(full.m_Entries[19].m_nValue, 82) << "the old 20th place falls out";
    // 0 is below the last value, 82, so GetRankPos gives no place and AddEntry has to leave the
    // table alone.
    full.AddEntry("none", 0);
    EXPECT_EQ(full.m_Entries[19].m_nValue, 82) << "a value that reaches no place changes nothing";
    EXPECT_EQ(full.m_Entries[0].m_strName, "top");
}

TEST_F(Ranking, ANewRankingIsFiveEmptyTablesInTheirOrders) {
    cRanking ranking;
    // Spoils both an entry and the number of tables first, so that Init has something to repair.
    ranking.m_Tables[1].AddEntry("x", 5);
    ranking.m_Tables.pop_back();
    ranking.Init();
    ASSERT_EQ(ranking.m_Tables.size(), 5u);
    // Only the table at index 2, the play times, ranks lower values first.
    const std::int32_t orders[] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ranking.m_Tables[i].m_nOrder, orders[i]);
        EXPECT_EQ(ranking.m_Tables[i].m_Entries.size(), 20u);
        EXPECT_TRUE(Values(ranking.m_Tables[i]).empty());
    }
}

TEST_F(Ranking, FilesLieInThePlayKindsFolderUnderTheStagesBaseName) {
    // The stage names end in a dot, to which the extension is added directly: "Stage03." becomes
    // "Stage03.rkg". Kinds outside 0 to 2 have no folder and so no file.
    const struct {
        std::int32_t kind;
        const char* stage;
        const char* path;  // null: no ranking file
    } cases[] = {
        {0, "data\\lvl7\\Stage03.", "user_data\\story\\Stage03.rkg"},
        {1, "data\\lvl7\\c01-1.", "user_data\\challenge\\c01-1.rkg"},
        {2, "Stage01.", "user_data\\free\\Stage01.rkg"},
        // The trail byte of ソ is a backslash, and no folder separator.
        {2, "data\\lvl7\\ソ\\ソ.", "user_data\\free\\ソ.rkg"},
        {3, "Stage01.", nullptr},
        {-1, "Stage01.", nullptr},
    };
    for (const auto& c : cases) {
        // A value that is no path, so a call that reports success without setting the path is
        // noticed. After a refusal the content is not checked.
        std::string path = "unchanged";
        EXPECT_EQ(GetRankingPath(path, c.kind, c.stage), c.path != nullptr) << c.kind;
        if (c.path) {
            EXPECT_EQ(path, c.path) << c.kind;
        }
    }
}

TEST_F(Ranking, WithoutAFileTheRankingsAreNewAndAReplayWritesNone) {
    cRanking ranking;
    ranking.m_Tables[0].AddEntry("old", 7);
    // A missing file returns 0 but still empties the rankings; otherwise the entries of the stage
    // before would show up in this one.
    EXPECT_EQ(LoadRanking(ranking, 0, "Missing."), 0);
    EXPECT_EQ(Dump(ranking, false), Dump(cRanking(), false));

    // Filled again, or the next load would find the tables empty already and prove nothing.
    ranking.m_Tables[0].AddEntry("old", 7);
    EXPECT_EQ(LoadRanking(ranking, 3, "Stage01."), 0);
    EXPECT_EQ(Dump(ranking, false), Dump(cRanking(), false));
    // Kind 3 has no path, so saving reports false and creates nothing in the three folders.
    EXPECT_FALSE(SaveRanking(ranking, 3, "Stage01."));
    for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free"})
        EXPECT_EQ(failedwrite::FilesIn(folder), 0u) << folder;
}

TEST_F(Ranking, AnEmptyFileIsWrittenAsTheReferenceWritesIt) {
    // An empty object leaves every value to the reference's own defaults, which have to be those
    // of a new cRanking.
    WriteReference("{}", "reference.rkg");
    cRanking ranking;
    ASSERT_TRUE(SaveRanking(ranking, 2, "data\\lvl7\\Stage01."));
    const std::string ours = testfiles::Read("user_data/free/Stage01.rkg");
    EXPECT_EQ(ours.size(), 2096u);
    EXPECT_EQ(ours, testfiles::Read("reference.rkg"));
}

// A table of the reference's values: its entries, then empty places up to 20.
std::string Table(int order, std::vector<std::string> entries = {}) {
    while (entries.size() < 20) entries.push_back("{}");
    std::string out = R"({"order": )" + std::to_string(order) + R"(, "entries": [)";
    // The comma goes before every entry but the first, since JSON allows none at the end.
    for (std::size_t i = 0; i < entries.size(); ++i) out += (i ? ", " : "") + entries[i];
    return out + "]}";
}

std::string Tables(const std::vector<std::string>& tables) {
    std::string out = R"({"tables": [)";
    for (std::size_t i = 0; i < tables.size(); ++i) out += (i ? ", " : "") + tables[i];
    return out + "]}";
}

// Every kind of value a place holds: CP932 names, an empty one, the ends of
// the int range.
const std::string kFilled = Tables({
    Table(1, {R"({"used": 1, "value": 56789, "name": "ソラ"})", R"({"used": 1, "value": -3, "name": "abc"})"}),
    Table(1, {R"({"used": 1, "value": 2147483647, "name": "x"})"}),
    Table(0, {R"({"used": 1, "value": 12345, "name": "tim"})", R"({"used": 1, "value": 99999, "name": ""})"}),
    Table(1),
    Table(1, {R"({"used": 1, "value": -2147483648, "name": "min"})"}),
});

// Both directions are checked: Load against the reference's reading, then Save against the bytes
// the reference wrote.
TEST_F(Ranking, AFilledFileReadsAsTheReferenceAndIsWrittenBackByteForByte) {
    WriteReference(kFilled, "user_data/story/Stage05.rkg");
    cRanking ranking;
    ASSERT_EQ(LoadRanking(ranking, 0, "Stage05."), 1);
    EXPECT_EQ(Dump(ranking, false), ReferenceDumps({"user_data/story/Stage05.rkg"}).at(0));
    EXPECT_EQ(ranking.m_Tables[0].m_Entries[0].m_strName, "ソラ");
    EXPECT_EQ(ranking.m_Tables[4].m_Entries[0].m_nValue, INT_MIN);
    EXPECT_EQ(ReportLog().find("damaged"), std::string::npos);

    // Kept in memory because the save below goes to the same path.
    const std::string written = testfiles::Read("user_data/story/Stage05.rkg");
    ASSERT_TRUE(SaveRanking(ranking, 0, "Stage05."));
    EXPECT_EQ(testfiles::Read("user_data/story/Stage05.rkg"), written);
}

// Files of 180 and older hold three tables; the two later ones come empty,
// higher-is-better, and the file is no damaged one.
TEST_F(Ranking, AThreeTableFileOf180ReadsAsFiveTables) {
    WriteReference(Tables({Table(1, {R"({"used": 1, "value": 9, "name": "a"})"}), Table(1), Table(0)}),
                   "user_data/challenge/c02-1.rkg", 180);
    // Spoils an order that the old file doesn't hold. The 1 expected below must therefore come
    // from the load and can't be left over from before.
    g_Ranking.m_Tables[3].m_nOrder = 0;
    ASSERT_EQ(LoadRanking(g_Ranking, 1, "data\\lvl7\\c02-1."), 1);
    EXPECT_EQ(Dump(g_Ranking, false), ReferenceDumps({"user_data/challenge/c02-1.rkg"}).at(0));
    ASSERT_EQ(g_Ranking.m_Tables.size(), 5u);
    // This order comes from the file's third table; the two after it are not in the file and are
    // filled in.
    EXPECT_EQ(g_Ranking.m_Tables[2].m_nOrder, 0);
    EXPECT_EQ(g_Ranking.m_Tables[3].m_nOrder, 1);
    EXPECT_EQ(g_Ranking.m_Tables[4].m_nOrder, 1);
    EXPECT_EQ(Values(g_Ranking.m_Tables[0]), std::vector<std::int32_t>{9});
    EXPECT_EQ(ReportLog().find("damaged"), std::string::npos);
}

// Whatever the damage, the rankings are five tables of 20 entries, the same
// as the reference reads, with one log line for each damaged file, and the
// file itself is left as it is. The cuts and broken counts are made in a
// file of two places a table, which has every kind of word a full one has.
TEST_F(Ranking, DamagedFilesReadAsTheReferenceAsFiveTablesOfTwenty) {
    const std::string two = R"({"used": 1, "value": -8, "name": "ソラ"})";
    // Not used, yet with a value of 3: what an unused place holds has to be read as the reference
    // reads it.
    const std::string empty = R"({"used": 0, "value": 3, "name": ""})";
    // Written out by hand, since Table fills up to 20 places. A short file keeps the number of
    // cuts small, and each cut is a file of its own.
    const std::vector<std::size_t> offsets = WriteReference(
        R"({"tables": [)" + std::string(R"({"order": 1, "entries": [)") + two + ", " + empty + "]}, " +
            R"({"order": 0, "entries": [)" + two + ", " + two + "]}, " + R"({"order": 1, "entries": [{}, {}]}, )" +
            R"({"order": 1, "entries": [)" + empty + ", " + two + "]}, " + R"({"order": 1, "entries": [{}, {}]}]})",
        "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "damaged");
    files.insert(files.end(), damaged.begin(), damaged.end());
    // Files that are whole but wrongly shaped: seven or four tables, orders other than 0 and 1, a
    // table of 21 places and one of a single place. Three tables are not among them, because that
    // is a valid older form.
    const std::pair<const char*, std::string> shaped[] = {
        {"seven.dat", Tables({Table(1), Table(1), Table(0), Table(1), Table(1), Table(0), Table(1)})},
        {"four.dat", Tables({Table(0), Table(1), Table(0), Table(1)})},
        {"order.dat", Tables({Table(1), Table(1), Table(5), Table(1), Table(-1)})},
        {"long.dat", Tables({Table(1), Table(1, std::vector<std::string>(21, R"({"used": 1, "value": 4})")),
                             Table(0), Table(1), Table(1)})},
        {"short.dat", Tables({Table(1), Table(1), Table(0), R"({"order": 1, "entries": [{}]})", Table(1)})},
    };
    for (const auto& [name, values] : shaped) {
        WriteReference(values, name);
        files.push_back(name);
    }

    std::vector<std::string> ours;
    for (const std::string& file : files) {
        ours.push_back(OurReading(file));
        cRanking ranking;
        // Loaded a second time to look at the tables themselves; the dump alone would only show
        // that both readers agree.
        ASSERT_TRUE(ranking.Load(file));
        ASSERT_EQ(ranking.m_Tables.size(), 5u) << file;
        for (const cRankTable& table : ranking.m_Tables) ASSERT_EQ(table.m_Entries.size(), 20u) << file;
    }
    // Read in one go after the list is complete, which saves starting the script for each file.
    const std::vector<std::string> theirs = ReferenceDumps(files);
    ASSERT_EQ(theirs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << files[i];
    const std::string log = ReportLog();
    // The shaped files are looked up in the log by name. For the others the "damaged" line at the
    // top of each dump, compared above, already says whether they were reported.
    for (const auto& [name, values] : shaped) EXPECT_TRUE(Damaged(log, name)) << name;
    EXPECT_TRUE(Damaged(log, "cut100.dat"));
    // The counter-check: after all the damaged files, a sound one still reads fully and is not
    // reported.
    WriteReference(kFilled, "filled.dat");
    EXPECT_EQ(OurReading("filled.dat"), ReferenceDumps({"filled.dat"}).at(0));
    EXPECT_FALSE(Damaged(ReportLog(), "filled.dat"));
    EXPECT_EQ(testfiles::Read("order.dat").size(), 2096u) << "reading never rewrites the file";
}

TEST_F(Ranking, AFailedWriteKeepsTheOldFile) {
    cRanking ranking;
    ranking.m_Tables[0].AddEntry("old", 1);
    // The first save must succeed, or there would be no old file to keep.
    ASSERT_TRUE(SaveRanking(ranking, 0, "Stage01."));
    // Makes the rankings in memory differ from the file, so a write that went through in part
    // would change its bytes.
    ranking.m_Tables[0].AddEntry("new", 2);
    // The helper makes the save fail in two ways and calls it through this lambda, whose result
    // tells it whether the failure was reported.
    failedwrite::ExpectBothFailuresKeepTheOldFile("user_data/story", "user_data/story/Stage01.rkg",
                                                  [&] { return SaveRanking(ranking, 0, "Stage01."); });
}

}  // namespace
