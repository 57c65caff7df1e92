#include "app/pending.h"

#include <string>

#include "app/input.h"


void RunNameEntryDialog() {}
bool LoadReplayFile(std::string_view) { return true; }
bool SelectReplaySaveFile(std::string&) { return false; }
bool SaveReplayFile(std::string_view, bool) { return true; }
