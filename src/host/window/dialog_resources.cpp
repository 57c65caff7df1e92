// The program's dialog resources.
#include <array>

#include "host/window/dialog_box.h"

namespace host {
namespace {

// 102: the name entry.
constexpr std::array kNameEntryItems{
    DialogItemTemplate{1075, WindowKind::Static, SS_BITMAP, "", 7, 7, 20, 21},
    DialogItemTemplate{1003, WindowKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "", 75, 12, 24, 14},
    DialogItemTemplate{1000, WindowKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK", 30, 35, 50, 18},
    DialogItemTemplate{-1, WindowKind::Static, 0, "登録名(3文字まで)", 15, 15, 56, 8},
};
// Sizes are in dialog units: with base units of 8 by 16, 111 by 65 would map to 222 by 130 pixels.
constexpr DialogTemplate kNameEntry{DS_MODALFRAME | WS_POPUP, "", 111, 65, kNameEntryItems};

}  // namespace

// Returns a pointer to static data, so the caller has nothing to free; ids other than 102 give
// null.
const DialogTemplate* FindDialogTemplate(int resourceId) {
    switch (resourceId) {
        case 102: return &kNameEntry;
        default: return nullptr;
    }
}

}  // namespace host
