// The ranking records, their files, and the places of a value in a table.
#include "app/ranking.h"

#include "data/data_path.h"
#include "platform/base/log.h"
#include "platform/base/path.h"
#include "platform/base/strings.h"

namespace {

// g_DataPath: the ranking folders of play kinds 0 (story), 1 (challenge)
// and 2 (free); g_FileKind: "rkg".
constexpr std::int32_t kRankingFolderPath = 38;
constexpr std::int32_t kRankingPlayKinds = 3;
constexpr std::int32_t kRankingFileKind = 3;
// Files of this version or older hold three tables, the last two of them
// without a meaningful order.
constexpr std::int32_t kThreeTableVersion = 180;

}  // namespace

const cVector<std::string> g_RankingMode = {"手動登録（登録名入力）", "手動登録（登録名固定）",
                                            "自動登録（登録名入力）", "自動登録（登録名固定）"};

// ---------------------------------------------------------------------------
// Records

void cRankEntry::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    // The two numbers come before the name, and Repair never looks inside a single entry, so a
    // change of this order would misread existing files unnoticed.
    AddInt(&m_bUsed);
    AddInt(&m_nValue);
    AddString(&m_strName);
}

void cRankTable::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nOrder);
}

void cRankTable::Read(cRecordReader& in) {
    cRecord::Read(in);
    // The base body holds the order flag and must be read before the counted entries, mirroring
    // Write.
    ReadRankEntryList(in, m_Entries);
}

void cRankTable::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Entries);
}

void cRankTable::InitEntries() { m_Entries.assign(kRankEntryCount, cRankEntry()); }

// Used entries must lie in front without gaps, since the first empty one ends the search. With
// order 1 and values 500, 300, then empty places, 400 gives 1, 300 gives 2 and 100 also gives 2.
std::int32_t cRankTable::GetRankPos(std::int32_t value) const {
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const cRankEntry& entry = m_Entries[i];
        if (entry.m_bUsed == 0) return static_cast<std::int32_t>(i);
        const bool beats = m_nOrder == 0 ? value < entry.m_nValue : value > entry.m_nValue;
        if (beats) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The table has to hold its full count beforehand, because one entry goes in and one comes out,
// which keeps the size at 20.
void cRankTable::AddEntry(std::string_view name, std::int32_t value) {
    const std::int32_t place = GetRankPos(value);
    cRankEntry entry(name, value);
    entry.DeclareFields(g_nDataVersion);
    if (place >= 0 && static_cast<std::size_t>(place) < m_Entries.size())
        m_Entries.insert(m_Entries.begin() + place, entry);
    else
        m_Entries.push_back(entry);
    // After an insert this drops the old last place. When the value reached no place, it removes
    // the new entry just appended, so the table ends as it began.
    m_Entries.pop_back();
}

void ReadRankEntryList(cRecordReader& in, cVector<cRankEntry>& list) { ResizeRecordList(in, list); }

void cRanking::DeclareFields(std::int32_t version) { cRecord::DeclareFields(version); }

void cRanking::Init() {
    // Emptied first because the constructor has already run Init; a second call would otherwise
    // leave ten tables.
    m_Tables.clear();
    for (const std::int32_t order : kRankTableOrders) m_Tables.emplace_back(order);
}

void cRanking::Read(cRecordReader& in) {
    // What the file does not hold reads as empty places, never as the
    // rankings of the stage read before.
    Init();
    cRecord::Read(in);
    ResizeRecordList(in, m_Tables);
    // Runs last, since the short-read state and the table count are known only once the lists have
    // been read.
    Repair(in);
}

void cRanking::Repair(const cRecordReader& in) {
    // An old file has fewer tables by design, so its count is not reported as damage.
    const bool threeTables = in.Version() <= kThreeTableVersion;
    std::string damage;
    if (in.ShortRead()) StrAppendItem(damage, "cut short");
    if (!threeTables && m_Tables.size() != kRankTableCount)
        StrAppendItem(damage, StrFormatText("%zu tables", m_Tables.size()));
    // The table count is settled before the loop below indexes five tables. Each added table takes
    // the order of its own index: with three read, the next ones get the orders of 3 and 4.
    if (m_Tables.size() > kRankTableCount) m_Tables.resize(kRankTableCount);
    while (m_Tables.size() < kRankTableCount) m_Tables.emplace_back(kRankTableOrders[m_Tables.size()]);
    if (threeTables) {
        m_Tables[3].m_nOrder = 1;
        m_Tables[4].m_nOrder = 1;
    }
    for (std::int32_t i = 0; i < kRankTableCount; ++i) {
        cRankTable& table = m_Tables[static_cast<std::size_t>(i)];
        if (table.m_Entries.size() != kRankEntryCount) {
            StrAppendItem(damage, StrFormatText("table %d has %zu entries", i, table.m_Entries.size()));
            // Cuts the entries past 20 or appends unused ones, so the places that were read keep
            // their rank.
            table.m_Entries.resize(kRankEntryCount);
        }
        // GetRankPos takes any flag but 0 as "higher is better", so a stray 7 in the play time
        // table would rank slow times first; it goes back to 0 here.
        if (table.m_nOrder != 0 && table.m_nOrder != 1) {
            StrAppendItem(damage, StrFormatText("table %d has the order flag %d", i, table.m_nOrder));
            table.m_nOrder = kRankTableOrders[static_cast<std::size_t>(i)];
        }
    }
    if (!damage.empty())
        Log("Ranking file \"%s\" is damaged (%s): read as five tables of 20 entries", in.Name().c_str(),
            damage.c_str());
}

void cRanking::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteRecordList(out, m_Tables);
}

// ---------------------------------------------------------------------------
// Files

bool GetRankingPath(std::string& out, std::int32_t playKind, std::string_view stageFileName) {
    // Refused before the path index is formed; out is left untouched.
    if (playKind < 0 || playKind >= kRankingPlayKinds) return false;
    std::string name(stageFileName);
    StripDirectory(name);
    // The play kind is an offset from the first ranking folder: kind 1 takes path 39.
    StrFormat(out, "%s%s%s", VecAt(g_DataPath, kRankingFolderPath + playKind).c_str(), name.c_str(),
              VecAt(g_FileKind, kRankingFileKind).c_str());
    return true;
}

std::int32_t LoadRanking(cRanking& rankings, std::int32_t playKind, std::string_view stageFileName) {
    std::string path;
    // A refused play kind and a failed load both fall through to Init, so no rankings of an
    // earlier stage remain.
    if (GetRankingPath(path, playKind, stageFileName) && rankings.Load(path)) return 1;
    rankings.Init();
    return 0;
}

bool SaveRanking(cRanking& rankings, std::int32_t playKind, std::string_view stageFileName) {
    std::string path;
    if (!GetRankingPath(path, playKind, stageFileName)) return false;
    // The writer has logged why a save failed.
    return rankings.Save(path);
}
