// Calls the frame step and the main window make into Parts that are not built
// yet. Each body does only what lets its caller go on, and is replaced by the
// real function when its Part is built:
//   cMenuCursor::Reset                 the menu cursor
//   the requests 0x401 to 0x404, 0x406 name entry, dialogs and music
//   UnInitGame's releases              start-up and shutdown
#pragma once

#include <cstdint>
#include <string_view>

#include "host/win_types.h"


// The work behind the user messages; the main window calls these as the
// message table says.
void RunNameEntryDialog();
bool StartStageFile(std::string_view path, std::int32_t kind);
bool LoadReplayFile(std::string_view path);
bool SelectReplaySaveFile(std::string& path);
bool SaveReplayFile(std::string_view path, bool previousStage);
void PlayMusicRequest(WPARAM slot, LPARAM databaseIndex);
