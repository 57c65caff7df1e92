// Calls the frame step and the main window make into Parts that are not built
// yet. Each body does only what lets its caller go on, and is replaced by the
// real function when its Part is built:
//   FxFadeIn, FxFadeOut, DDClear       the display's fades and fills
//   cMenuCursor::Reset                 the menu cursor
//   DrawFpsText                        font 1 text of the frame statistics
//   the requests 0x401 to 0x406        name entry, dialogs, sound and music
//   UnInitGame's releases              start-up and shutdown
#pragma once

#include <cstdint>
#include <string_view>

#include "host/win_types.h"

// One step of the fades of every menu scene; true on the step that ends it.
bool FxFadeIn(std::int32_t step);
bool FxFadeOut(std::int32_t step);
void DDClear(std::int32_t colourIndex);
void DrawFpsText(std::int32_t x, std::int32_t y, std::string_view text);

// The work behind the user messages; the main window calls these as the
// message table says.
void RunNameEntryDialog();
bool StartStageFile(std::string_view path, std::int32_t kind);
bool LoadReplayFile(std::string_view path);
bool SelectReplaySaveFile(std::string& path);
bool SaveReplayFile(std::string_view path, bool previousStage);
void PlaySoundEntry(std::int32_t index);
void PlayMusicRequest(WPARAM slot, LPARAM databaseIndex);
void StopMusic();
