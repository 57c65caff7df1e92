// Rankings: five tables of 20 places for each stage file and play kind, their
// files and windows, the stage-end results window, and the number texts they
// share.
//
// A ranking file is a record file of one cRanking: its base body (no field,
// no string), u32 table count, then each table: its base body (the order
// flag), u32 entry count and each entry's base body (used, value; name). The
// file of a stage lies in the play kind's folder under the stage file's base
// name with the kind "rkg" (user_data\story\Stage03.rkg); a replay has none.
//
// Whatever a file holds, a read ends with five tables of 20 entries: what is
// missing is empty, what is extra is dropped, an order flag other than 0 or 1
// is the table's own; a damaged file keeps what could be read and leaves one
// line in the report log. Nothing rewrites it before the next registration.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/checked.h"
#include "platform/base/record.h"
#include "platform/display/display.h"

inline constexpr std::int32_t kRankTableCount = 5;
inline constexpr std::int32_t kRankEntryCount = 20;

// Tables by the value they rank: total score, remaining time, play time in
// hundredths of a second (the only one where a lower value is better), HP, SP.
inline constexpr std::int32_t kPlayTimeTable = 2;
inline constexpr std::array<std::int32_t, kRankTableCount> kRankTableOrders = {1, 1, 0, 1, 1};

class cRankEntry : public cRecord {
public:
    std::int32_t m_bUsed = 0;  // 0: an empty place
    std::string m_strName;
    std::int32_t m_nValue = 0;

    cRankEntry() = default;
    cRankEntry(std::string_view name, std::int32_t value) : m_bUsed(1), m_strName(name), m_nValue(value) {}

    void DeclareFields(std::int32_t version) override;
};

class cRankTable : public cRecord {
public:
    // Places in order, best first; stored as a counted list after the
    // declared field.
    cVector<cRankEntry> m_Entries;
    std::int32_t m_nOrder = 1;  // 1: a higher value is better; 0: a lower one

    cRankTable() { InitEntries(); }
    explicit cRankTable(std::int32_t order) : m_nOrder(order) { InitEntries(); }

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // The place the value would take: the first empty place or the first
    // whose value it beats strictly (an equal value goes after it); -1 none.
    std::int32_t GetRankPos(std::int32_t value) const;
    // The value in its place, the last place dropped; a value that reaches
    // no place changes nothing.
    void AddEntry(std::string_view name, std::int32_t value);
    void InitEntries();
};

// u32 count, the list resized to it with empty entries, each entry read.
void ReadRankEntryList(cRecordReader& in, cVector<cRankEntry>& list);

class cRanking : public cRecord {
public:
    cVector<cRankTable> m_Tables;

    cRanking() { Init(); }

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // Five tables of 20 empty places, in their orders.
    void Init();

private:
    // Brings what a file held to five tables of 20 entries.
    void Repair(const cRecordReader& in);
};

// The rankings of the stage in hand.
extern cRanking g_Ranking;
// The names of the four registration modes of the options.
extern const cVector<std::string> g_RankingMode;

// The file of a stage's rankings for a play kind; false for a play kind
// without ranking files (replays).
bool GetRankingPath(std::string& out, std::int32_t playKind, std::string_view stageFileName);
// 1 when the file was read; otherwise the rankings are reset and 0.
std::int32_t LoadRanking(cRanking& rankings, std::int32_t playKind, std::string_view stageFileName);
// True when written; a failed write leaves the old file as it was.
bool SaveRanking(cRanking& rankings, std::int32_t playKind, std::string_view stageFileName);

// A table's window at (x, y); cursor is a place to mark, or -1.
void DrawRanking(cRanking& rankings, SurfaceData& surface, std::int32_t x, std::int32_t y, std::int32_t table,
                 std::int32_t cursor);
void DrawRankingWindow(const cRankTable& table, std::int32_t tableIndex, SurfaceData& surface, std::int32_t x,
                       std::int32_t y, std::int32_t cursor);
// The stage-end results window: the totals the stage and the play kind keep,
// a marker for each place reached (places holds one per table, -1 none).
void DrawStatus(SurfaceData& surface, std::int32_t x, std::int32_t y, const cVector<std::int32_t>& places);

// Minutes (at least two digits), seconds and hundredths: 12345 is "02:03.45".
// A negative time shows as no time.
void TimeToString(std::string& out, std::int32_t hundredths);
// The digits of |value|, at least width of them; without zero padding the
// leading zeros but the last character are spaces; "-" before a negative
// value, "+" before another when asked for.
void NumToStr(std::string& out, std::int32_t value, std::int32_t width, bool zeroPad, bool plusSign);
// The decimal digits of |value|: 1 for 0, at most 10.
std::int32_t GetDigit(std::int32_t value);
std::int32_t CountValue(const cVector<std::int32_t>& list, std::int32_t value);
