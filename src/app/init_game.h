// Start-up and shutdown of the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

bool InitGame(std::string_view commandLine, std::int32_t showCommand);
void UnInitGame();

// What InitGame was given, for the tests of the entry.
extern std::string g_strCommandLine;
