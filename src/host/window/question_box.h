// Small boxes the file chooser asks and tells through, drawn in the game
// window as the chooser is (they run as nested dialogs).
#pragma once

#include <string_view>

#include "host/win_types.h"

namespace host {

// Yes or No, No the default; Esc and a close answer No. Texts in CP932,
// lines separated by '\n'.
bool AskYesNo(HWND owner, std::string_view caption, std::string_view text);
// A notice with its OK button.
void ShowNotice(HWND owner, std::string_view caption, std::string_view text);

}  // namespace host
