/*
 * Formats text through host::FormatV and walks byte strings a whole character at a time,
 * host::CharLength giving the size of each step.
 */
#include "platform/base/strings.h"

#include <cstdio>

#include "host/cp932.h"
#include "host/format.h"

std::string StrFormatV(const char* format, std::va_list args) { return host::FormatV(format, args); }

void StrFormat(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The text is complete before out changes, so an argument may point into out itself.
    out = StrFormatV(format, args);
    va_end(args);
}

void StrAppendF(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    out += StrFormatV(format, args);
    va_end(args);
}

std::string StrFormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = StrFormatV(format, args);
    va_end(args);
    return text;
}

void StrAssign(std::string& out, const char* text) { out = text ? text : ""; }

void StrAppendItem(std::string& list, std::string_view item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// Walks from the front, since a byte seen from the back may be a trail byte: in 0x95 0x5C the 0x5C
// is no backslash.
std::size_t FindLastChar(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += host::CharLength(text, i))
        if (text[i] == c) found = i;
    return found;
}

std::string_view StrHead(std::string_view text, std::size_t max) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + host::CharLength(text, end);
        // With max 3 and two double-byte characters, end stops at 2.
        if (next > max) break;
        end = next;
    }
    return text.substr(0, end);
}
