// The ranking window, the stage-end results window and the number texts
// they are drawn with.
#include <algorithm>
#include <cstdlib>

#include "app/game_main.h"
#include "app/init_game.h"
#include "app/ranking.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"

namespace {

// Both windows are drawn in the 16-pixel font, one character a cell.
constexpr std::int32_t kFont = 1;
constexpr std::int32_t kCell = 16;
// The title, 20 places and the hint line take 22 rows of 16, or 352 pixels; the height of 350 fits
// inside them as the window is drawn one pixel in.
constexpr std::int32_t kRankingWidth = 270, kRankingHeight = 350;
// m_Texts: the table titles from 5 on, the hint that the table can be
// switched at 24.
constexpr std::int32_t kTableTitleText = 5;
constexpr std::int32_t kSwitchHintText = 24;
// The cursor and the results marker: 16 by 16 at (16, 48) of the cursor
// bitmap, drawn with its colour key.
constexpr std::int32_t kCursorSurface = 49;
constexpr std::int32_t kMarkX = 16, kMarkY = 48;

void DrawMark(SurfaceData& surface, std::int32_t x, std::int32_t y) {
    DDBlt(surface, x, y, kCell, kCell, VecAt(g_SurfaceTable, kCursorSurface), kMarkX, kMarkY, DDBLT_KEYSRC);
}

// The text a table shows for a value, and how many cells it takes.
std::string ValueText(std::int32_t tableIndex, std::int32_t value) {
    // Width 0 means no padding, so the length of the text is the true width that the callers align
    // by.
    std::string text;
    if (tableIndex == kPlayTimeTable)
        TimeToString(text, value);
    else
        NumToStr(text, value, 0, false, false);
    return text;
}

// Counts bytes, which equals characters only for plain digits, signs and punctuation. Labels go
// through StrCountChars instead.
std::int32_t Cells(const std::string& text) { return static_cast<std::int32_t>(text.size()); }

std::int32_t Total(std::int32_t table) {
    const cSaveData& play = g_PlayData;
    // The cases follow the table order of kRankTableOrders; an index past 3 gives the SP total.
    switch (table) {
        case 0: return play.m_nTotalScore;
        case 1: return play.m_nTimeTotal;
        case 2: return play.m_nPlayTimeTotal;
        case 3: return play.m_nHPTotal;
        default: return play.m_nSPTotal;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Number texts

void NumToStr(std::string& out, std::int32_t value, std::int32_t width, bool zeroPad, bool plusSign) {
    // |INT_MIN| needs 64 bits.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    std::string digits = std::to_string(magnitude);
    // Padding comes first and the sign last, so the sign is not part of the width: -5 at width 3
    // is "-005" with zero padding and "-  5" without.
    if (width > Cells(digits)) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    // Stops before the last character, so 0 at width 3 still shows as "  0".
    if (!zeroPad)
        for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
    if (value < 0)
        digits.insert(digits.begin(), '-');
    else if (plusSign)
        digits.insert(digits.begin(), '+');
    out = std::move(digits);
}

std::int32_t GetDigit(std::int32_t value) {
    // Widened before the absolute value is taken, as the lowest 32-bit value has no positive
    // counterpart in 32 bits; it counts as 10 digits.
    std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    std::int32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

void TimeToString(std::string& out, std::int32_t hundredths) {
    const std::int32_t t = std::max(hundredths, 0);
    std::string minutes, seconds, rest;
    // A minute is 6000 hundredths: 12345 gives 2 minutes, 123 % 60 = 3 seconds and 45 hundredths.
    // The width is only a minimum, so 600000 becomes "100:00.00".
    NumToStr(minutes, t / 6000, 2, true, false);
    NumToStr(seconds, t / 100 % 60, 2, true, false);
    NumToStr(rest, t % 100, 2, true, false);
    StrFormat(out, "%s:%s.%s", minutes.c_str(), seconds.c_str(), rest.c_str());
}

std::int32_t CountValue(const cVector<std::int32_t>& list, std::int32_t value) {
    return static_cast<std::int32_t>(std::count(list.begin(), list.end(), value));
}

// ---------------------------------------------------------------------------
// Windows

void DrawRanking(cRanking& rankings, SurfaceData& surface, std::int32_t x, std::int32_t y, std::int32_t table,
                 std::int32_t cursor) {
    // The index picks the table and is also passed on, since a table does not know its own title
    // or whether it shows times.
    DrawRankingWindow(VecAt(rankings.m_Tables, table), table, surface, x, y, cursor);
}

void DrawRankingWindow(const cRankTable& table, std::int32_t tableIndex, SurfaceData& surface, std::int32_t x,
                       std::int32_t y, std::int32_t cursor) {
    cFont& font = g_FontTable[kFont];
    const cVector<std::string>& texts = g_SystemData.m_Texts;
    font.DrawWindow(surface, x + 1, y + 1, kRankingWidth, kRankingHeight);
    font.DrawF(surface, x, y, "ランキング    %s", VecAt(texts, kTableTitleText + tableIndex).c_str());

    // Values end in one column, as wide as the best one; times start in one.
    const std::int32_t width = Cells(ValueText(tableIndex, VecAt(table.m_Entries, 0).m_nValue));
    const auto entries = static_cast<std::int32_t>(table.m_Entries.size());
    for (std::int32_t i = 0; i < entries; ++i) {
        const cRankEntry& entry = table.m_Entries[static_cast<std::size_t>(i)];
        // Skipped before anything is drawn, so an empty place shows no number either.
        if (entry.m_bUsed == 0) continue;
        // Row 0 is the title, so place index 0 lies one cell down.
        const std::int32_t rowY = y + kCell * (i + 1);
        font.DrawF(surface, x + 16, rowY, "%d", i + 1);
        font.Draw(surface, x + 64, rowY, entry.m_strName);
        const std::string value = ValueText(tableIndex, entry.m_nValue);
        // The last digit always falls 8 + width cells from x. With a best value of 5 digits, that
        // value starts at x + 144 and a 3-digit one at x + 176, and both have their last digit at
        // x + 208.
        const std::int32_t valueX =
            tableIndex == kPlayTimeTable ? x + 144 : x + (width - (Cells(value) - 1) + 8) * kCell;
        font.Draw(surface, valueX, rowY, value);
    }
    if (g_SystemData.CountEnabled(g_GameMain.m_nPlayKind) > 1) {
        const std::string& hint = VecAt(texts, kSwitchHintText);
        // Centres the hint on x + 136, the middle of the window (1 + 270 / 2), by stepping back
        // half a cell for each character. Ten characters start at x + 56.
        font.Draw(surface, x + 136 - 8 * StrCountChars(hint), y + kCell * (entries + 1), hint);
    }
    // The extra cell steps over the title row, so place 0 is marked at y + 16.
    if (cursor != -1) DrawMark(surface, x, y + kCell * cursor + kCell);
}

void DrawStatus(SurfaceData& surface, std::int32_t x, std::int32_t y, const cVector<std::int32_t>& places) {
    struct cRow {
        const std::string* label;
        std::string value;
    };
    const cModeChoiceData& kinds = VecAt(g_SystemData.m_RankingKinds, g_GameMain.m_nPlayKind);
    cRow rows[kRankTableCount];
    std::int32_t shown = 0, labelCells = 0, valueCells = 0;
    for (std::int32_t i = 0; i < kRankTableCount; ++i) {
        // A row needs the stage to keep the total and the play kind to have it chosen; test play
        // lifts only the second condition.
        if (VecAt(g_StageData.m_RankKinds, i) == 0) continue;
        if (VecAt(kinds.m_Choices, i) == 0 && g_bTestPlay == 0) continue;
        // Rows are packed without gaps, so from here on k is a screen row and no longer a table
        // index.
        cRow& row = rows[shown++];
        row.label = &VecAt(g_SystemData.m_Texts, kTableTitleText + i);
        row.value = ValueText(i, Total(i));
        // The widest label and value must be known before the window is drawn, hence rows are
        // gathered first and drawn in a second loop.
        labelCells = std::max(labelCells, StrCountChars(*row.label));
        valueCells = std::max(valueCells, Cells(row.value));
    }

    cFont& font = g_FontTable[kFont];
    // The three extra cells are the margins left and right and the gap between the columns. Labels
    // of 4 and values of 6 cells make 13 cells, or 208 pixels, with values starting at x + 96.
    font.DrawWindow(surface, x, y, (valueCells + labelCells + 3) * kCell, kCell * shown);
    for (std::int32_t k = 0; k < shown; ++k) {
        const std::int32_t rowY = y + kCell * k;
        font.Draw(surface, x + 16, rowY, *rows[k].label);
        font.Draw(surface, x + 32 + kCell * labelCells, rowY, rows[k].value);
    }
    std::int32_t marks = 0;
    for (const std::int32_t place : places)
        if (place != -1) DrawMark(surface, x, y + kCell * marks++);
}
