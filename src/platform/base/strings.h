// String formatting without any fixed-size limit, and the CP932-aware byte
// walks that texts and paths need.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/log.h"

// printf-style formatting into a string; the text may be of any length.
void StrFormat(std::string& out, const char* format, ...) QV_PRINTF(2, 3);
std::string StrFormatText(const char* format, ...) QV_PRINTF(1, 2);
std::string StrFormatV(const char* format, std::va_list args);
// Appends printf-formatted text to out.
void StrAppendF(std::string& out, const char* format, ...) QV_PRINTF(2, 3);
// A null pointer assigns the empty string.
void StrAssign(std::string& out, const char* text);
// Appends item to a list of items separated by ", " (a log line's findings).
void StrAppendItem(std::string& list, std::string_view item);

// Index of the last occurrence of the single-byte character c that is not the
// trail byte of a double-byte character; npos when there is none.
std::size_t FindLastChar(std::string_view text, char c);
// The longest head of text that holds at most max bytes and ends on a
// character boundary (a double-byte character is never cut in two).
std::string_view StrHead(std::string_view text, std::size_t max);
