// printf-style formatting into a string of any length: the one formatter
// under every log line, trace line and text of the program.
#pragma once

#include <cstdarg>
#include <string>

namespace host {

std::string FormatV(const char* format, std::va_list args);

}  // namespace host
