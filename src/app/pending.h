// Calls the frame step and the main window make into Parts that are not built
// yet. Each body does only what lets its caller go on, and is replaced by the
// real function when its Part is built:
//   RunNameEntryDialog                       the name-entry dialog (0x401)
#pragma once

#include <cstdint>
#include <string_view>

#include "host/win_types.h"


// The work behind the user messages; the main window calls these as the
// message table says.
void RunNameEntryDialog();
