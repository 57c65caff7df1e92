// Start-up and shutdown of the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

bool InitGame(std::string_view commandLine, std::int32_t showCommand);
void UnInitGame();

#include "platform/base/checked.h"
#include "platform/sound/sound.h"

// What InitGame was given, for the tests of the entry.
extern std::string g_strCommandLine;
extern std::int32_t g_bTestPlay;
extern cVector<SoundDef> g_SoundDefs;
