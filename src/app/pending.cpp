#include "app/pending.h"

#include <string>

#include "app/input.h"

bool FxFadeIn(std::int32_t) { return true; }
bool FxFadeOut(std::int32_t) { return true; }
void DDClear(std::int32_t) {}
void DrawFpsText(std::int32_t, std::int32_t, std::string_view) {}

void RunNameEntryDialog() {}
bool StartStageFile(std::string_view, std::int32_t) { return true; }
bool LoadReplayFile(std::string_view) { return true; }
bool SelectReplaySaveFile(std::string&) { return false; }
bool SaveReplayFile(std::string_view, bool) { return true; }
void PlaySoundEntry(std::int32_t) {}
void PlayMusicRequest(WPARAM, LPARAM) {}
void StopMusic() {}

void cMenuCursor::Reset() {}
