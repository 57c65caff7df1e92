// Code page 932 at the edges of the program. Inside, every text is CP932 bytes;
// these conversions run only where text leaves or enters: file names, fonts,
// the window title, message boxes, text input and the logs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Lead bytes 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and 0x80-0xFC.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
constexpr bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Length in bytes of the character at text[i]: 2 for a lead byte followed by a
// byte, else 1. A lead byte at the very end counts alone.
constexpr std::size_t CharLength(std::string_view text, std::size_t i) {
    return (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// Empty when the text holds a byte sequence the code page does not map.
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// For logs and messages: unmappable bytes become U+FFFD / '?'.
std::string Cp932ToUtf8Lossy(std::string_view cp932);
std::string Utf8ToCp932Lossy(std::string_view utf8);

// One Unicode code point per character; an unmappable character gives 0.
std::u32string Cp932ToUtf32(std::string_view cp932);

}  // namespace host
