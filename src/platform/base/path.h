// Path helpers on Windows-form paths (CP932, backslashes). Paths are dynamic
// strings: a full path may pass 260 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/win_types.h"

bool PathToRelative(std::string& path);
bool PathToFull(std::string& path);
void StripDirectory(std::string& path);
// extension null removes the dot and what follows it.
bool ChangeExtension(std::string& out, std::string_view path, const char* extension);
bool GetExtension(std::string& out, std::string_view path);
bool InsertNumber(std::string& out, std::string_view path, std::int32_t first, std::int32_t second);
bool FindLatestNumberedFile(std::string& out, std::string_view name, const char* extension);
bool ReadFile64K(std::span<std::uint8_t, 65536> buffer, std::string_view path);

// The chosen path (full, Windows form) lands in path; false when cancelled.
bool OpenFileDialog(HWND owner, std::string& path, std::string_view initialFolder, std::string_view title,
                    std::string_view filter, std::string_view defaultExtension);
bool SaveFileDialog(HWND owner, std::string& path, std::string_view initialFolder, std::string_view title,
                    std::string_view filter, std::string_view defaultExtension, bool keepName);
