/*
 * Builds a small dialog in memory, sized to its text, and runs it until a button, Esc or a close
 * ends it. Both public functions go through Run, which chooses the buttons and passes QuestionProc
 * a pointer to a Question on its own stack. The id given to EndDialog comes back through Run as
 * the answer.
 */
#include "host/window/question_box.h"

#include <algorithm>
#include <array>
#include <string>

#include "host/window/dialog_box.h"
#include "host/window/dialog_paint.h"

namespace host {
namespace {

constexpr int kText = 100;

struct Question {
    std::string_view text;
    bool yesNo;
};

LRESULT QuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored it, hence the null checks below; a close before then
    // answers IDOK.
    const auto* question = static_cast<const Question*>(GetProp(dialog, "question"));
    switch (message) {
        case WM_INITDIALOG: {
            question = reinterpret_cast<const Question*>(lParam);
            SetProp(dialog, "question", const_cast<Question*>(question));
            SetDlgItemText(dialog, kText, question->text);
            SetFocus(GetDlgItem(dialog, question->yesNo ? IDNO : IDOK));
            // By the Win32 rule, 0 here says the procedure has set the focus itself.
            return 0;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == IDYES || id == IDNO || id == IDOK) EndDialog(dialog, id);
            if (id == IDCANCEL) EndDialog(dialog, question && question->yesNo ? IDNO : IDOK);
            return 1;
        }
        case WM_CLOSE: EndDialog(dialog, question && question->yesNo ? IDNO : IDOK); return 1;
        default: return 0;
    }
}

int Run(HWND owner, std::string_view caption, std::string_view text, bool yesNo) {
    // As wide as the longest line needs, in dialog units.
    int widest = 0;
    // The <= lets an empty text run once. A last line without '\n' ends at text.size(): "a\nb"
    // gives feeds 1 and 3, then start 4 ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t feed = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, DialogTextWidth(text.substr(start, feed - start)));
        start = feed + 1;
    }
    // Pixels to dialog units: with a base width of 6, 276 + 24 = 300 pixels become 200 units.
    const int cx = std::max(170, MulDiv(widest + 24, 4, DialogBaseUnits().x));
    const int middle = cx / 2;
    const std::array yesNoItems{
        DialogItemTemplate{kText, WindowKind::Static, 0, "", 8, 6, cx - 16, 20},
        DialogItemTemplate{IDYES, WindowKind::Button, WS_TABSTOP, "はい", middle - 52, 32, 48, 14},
        DialogItemTemplate{IDNO, WindowKind::Button, WS_TABSTOP | BS_DEFPUSHBUTTON, "いいえ", middle + 4, 32, 48, 14},
    };
    const std::array noticeItems{
        DialogItemTemplate{kText, WindowKind::Static, 0, "", 8, 6, cx - 16, 20},
        DialogItemTemplate{IDOK, WindowKind::Button, WS_TABSTOP | BS_DEFPUSHBUTTON, "OK", middle - 24, 32, 48, 14},
    };
    DialogTemplate box{DS_MODALFRAME | WS_CAPTION | DS_CENTER, caption, cx, 52, {}};
    if (yesNo) box.items = yesNoItems;
    else box.items = noticeItems;
    // May live on the stack, since the call below returns only once the dialog has ended.
    Question question{text, yesNo};
    return static_cast<int>(DialogBoxIndirectParam(box, owner, &QuestionProc, reinterpret_cast<LPARAM>(&question)));
}

}  // namespace

bool AskYesNo(HWND owner, std::string_view caption, std::string_view text) {
    // Any result but IDYES counts as No.
    return Run(owner, caption, text, true) == IDYES;
}

void ShowNotice(HWND owner, std::string_view caption, std::string_view text) { Run(owner, caption, text, false); }

}  // namespace host
