// The edit field's limits, through the host's real edit control: each row
// binds a text, sets the selection, makes one edit as the player would, and
// reads what the field holds when Esc ends the dialog.
#include <gtest/gtest.h>

#include <string>

#include "edit_dialog.h"
#include "support/dialog_fixture.h"
#include "support/files.h"

namespace {

using testfiles::U8;

// Feeds keyboard input to a modal dialog with one edit field and compares what the field held at
// the end with a table of expected texts and selections. Input is queued before DoModal, which
// does not return until a queued Esc or Enter has ended the dialog. In the table test each row has
// its own fixture, bound string and dialog, so no row sees another's state. The last test ends
// with OK instead and checks the bound string itself.
enum class Edit { None, Type, Backspace };

struct Row {
    const char* what;
    std::string initial;  // CP932
    // Byte offsets, start and end: three double-byte characters put the caret at 6, and a line
    // break counts as two. (-1, -1) leaves the field without focus or selection.
    std::pair<int, int> selection;
    Edit edit;
    std::string typed;  // UTF-8
    // The id and the string pointer stay empty in the table; the loop fills them in on a copy.
    cEditBoxDesc limits;
    std::string text;  // CP932
    std::pair<int, int> expected;
};

// The name dialog's field: 4 buffer bytes, 3 a line, 1 line, characters counted.
constexpr cEditBoxDesc kName{0, nullptr, 4, 3, 1, 1};
// With zeros the rows expect 1,024 to a line and 32 lines.
constexpr cEditBoxDesc kDefaults{0, nullptr, 0, 0, 0, 0};
constexpr cEditBoxDesc kDefaultsByCharacter{0, nullptr, 0, 0, 0, 1};

std::string A(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

// 31 lines of 3 bytes and one of 1,024 make 1,117 bytes on 32 lines. The last line is full, so one
// more character would have to wrap onto a 33rd.
std::string ThirtyOneLinesAndAFullOne() {
    std::string text;
    for (int i = 0; i < 31; ++i) text += "x\r\n";
    return text + std::string(1024, 'y');
}

TEST(EditBox, OnChangeKeepsTheFieldWithinItsLimits) {
    const std::string full = ThirtyOneLinesAndAFullOne();
    const int fullEnd = static_cast<int>(full.size());
    // In the joining rows the caret starts just behind a break. With 1,024 bytes before it, the
    // joined line would hold 1,025 and is refused; with 1,023 it holds exactly 1,024 and passes,
    // leaving the caret at 3 + 1,023 = 1026. In the row with a limit of 5 bytes, "ab" and one
    // double-byte character take 4; the next would end at 6, so it is dropped whole.
    const Row rows[] = {
        {"a line of 1,025 characters wraps its excess onto a new line", A(1024), {1024, 1024}, Edit::Type, "b",
         kDefaults, A(1024) + "\r\nb", {1027, 1027}},
        {"a change that needs a 33rd line is refused", full, {fullEnd, fullEnd}, Edit::Type, "z", kDefaults, full,
         {fullEnd, fullEnd}},
        {"Backspace joining onto a full line is refused", A(1024) + "\r\nb", {1026, 1026}, Edit::Backspace, "",
         kDefaults, A(1024) + "\r\nb", {1024, 1024}},
        {"Backspace joining onto a line with room: the line break is no part of the line", "x\r\n" + A(1023) + "\r\nb",
         {1028, 1028}, Edit::Backspace, "", kDefaults, "x\r\n" + A(1023) + "b", {1026, 1026}},
        {"the same counted by characters", "x\r\n" + A(1023) + "\r\nb", {1028, 1028}, Edit::Backspace, "",
         kDefaultsByCharacter, "x\r\n" + A(1023) + "b", {1026, 1026}},
        {"Create cuts an ASCII text to fit", "abcdefgh", {-1, -1}, Edit::None, "", kName, "abc", {0, 0}},
        {"Create cuts a double-byte text to whole characters", "あいうえお", {-1, -1}, Edit::None, "", kName,
         "あいう", {0, 0}},
        {"Create cuts a text counted in bytes to whole characters", "abあいう", {-1, -1}, Edit::None, "",
         cEditBoxDesc{0, nullptr, 8, 5, 1, 0}, "abあ", {0, 0}},
        {"a fourth ASCII character is undone", "abc", {3, 3}, Edit::Type, "d", kName, "abc", {3, 3}},
        {"a fourth double-byte character is undone", "あいう", {6, 6}, Edit::Type, U8(u8"え"), kName, "あいう",
         {6, 6}},
        {"a fourth half-width kana is undone", "ｱｲｳ", {3, 3}, Edit::Type, U8(u8"ｴ"), kName, "ｱｲｳ", {3, 3}},
        {"the caret never rests on a line feed", "ab\r\ncd", {3, 3}, Edit::Type, "x", kDefaults, "ab\rx\ncd",
         {5, 5}},
        {"a commit of three characters keeps those that fit", "ab", {2, 2}, Edit::Type, "cde", kName, "abc", {3, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        DialogFixture ui;
        // Declared before the dialog, so it outlives the pointer the dialog holds to it.
        std::string bound = row.initial;
        cEditBoxDesc desc = row.limits;
        desc.nId = 1003;
        desc.pString = &bound;
        if (row.edit == Edit::Type) DialogFixture::Text(row.typed);
        if (row.edit == Edit::Backspace) DialogFixture::Press(SDL_SCANCODE_BACKSPACE);
        // Queued last, so that the edit is handled before the dialog ends.
        DialogFixture::Press(SDL_SCANCODE_ESCAPE);
        EditDialog dialog(desc, row.selection);
        dialog.DoModal();
        EXPECT_EQ(dialog.m_Text, row.text);
        EXPECT_EQ(dialog.m_Final, row.expected);
        EXPECT_EQ(bound, row.initial) << "only FromControl stores the text";
    }
}

TEST(EditBox, FromControlStoresTheFieldsTextWithinTheBuffer) {
    DialogFixture ui;
    std::string bound = "xy";
    DialogFixture::Text("z");
    DialogFixture::Press(SDL_SCANCODE_RETURN);  // OK: FromControls
    struct OkDialog : EditDialog {
        using EditDialog::EditDialog;
        void OnCommand(WPARAM wParam, LPARAM lParam) override {
            // The text has to be stored before the base call below, which ends the dialog for id
            // 1000.
            if (LOWORD(wParam) == 1000) FromControls();
            EditDialog::OnCommand(wParam, lParam);
        }
    } dialog(cEditBoxDesc{1003, &bound, 4, 3, 1, 1}, {2, 2});
    // The 1 is what EditDialog::OnCommand passes to End for id 1000.
    EXPECT_EQ(dialog.DoModal(), 1);
    // Three characters, exactly the line's limit.
    EXPECT_EQ(bound, "xyz");
}

}  // namespace
