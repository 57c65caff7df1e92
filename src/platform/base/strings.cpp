#include "platform/base/strings.h"

#include <cstdio>

#include "host/cp932.h"

std::string StrFormatV(const char* format, std::va_list args) {
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void StrFormat(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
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

std::size_t FindLastChar(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += host::CharLength(text, i))
        if (text[i] == c) found = i;
    return found;
}
