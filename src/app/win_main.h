#pragma once

#include <cstdint>
#include <string_view>

// The program entry, in the internal form: the command line in CP932 with
// backslashes, and the show-window value.
int WinMain(void* instance, std::string_view commandLine, std::int32_t showCommand);
