// The one resolver between the program's Windows-form paths and Linux files.
//
// Inside the program a path is CP932 bytes with backslashes ("data\lvl7\x").
// To reach the disk, backslashes become slashes (a 0x5C trail byte of a
// double-byte character is no separator), CP932 becomes UTF-8 (the raw bytes
// where that fails), and each component that does not exist under its exact
// name is matched without regard to ASCII case, because project folders come
// from Windows. New files are made with the case given.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The Linux path of a Windows-form path (relative stays relative). A leading
// "\" or a drive "X:\" is the root.
std::string ResolvePath(std::string_view windowsPath);
// The Windows form of a Linux path: UTF-8 to CP932 (raw bytes where that
// fails), slashes to backslashes.
std::string ToWindowsPath(std::string_view linuxPath);

// A Windows-form path is absolute when it starts with "\", "/" or "X:".
bool IsAbsolutePath(std::string_view windowsPath);
// The components of a Windows-form path, split on '\' and '/' that are not
// trail bytes; the root ("\", "X:\") and empty components are left out.
std::vector<std::string_view> SplitPath(std::string_view windowsPath);

// fopen through the resolver.
std::FILE* OpenFile(std::string_view windowsPath, const char* mode);

bool PathExists(std::string_view windowsPath);
bool IsDirectory(std::string_view windowsPath);
bool IsRegularFile(std::string_view windowsPath);
// Makes one folder; true when it exists afterwards.
bool CreateDirectory(std::string_view windowsPath);
bool RemoveFile(std::string_view windowsPath);
// Removes a file or a whole folder tree; a symbolic link is removed itself,
// never what it points to. True when nothing is left of it.
bool RemoveTree(std::string_view windowsPath);
// Replaces to with from in one step (both in one folder for this to be atomic).
bool RenameFile(std::string_view from, std::string_view to);
// Copies a folder tree; false on the first failure (what was copied stays).
bool CopyTree(std::string_view fromFolder, std::string_view toFolder);

// The names (CP932) of a folder's entries, "." and ".." left out; empty when
// the folder cannot be read.
std::vector<std::string> ListDirectory(std::string_view windowsFolder);

// A CP932 name as ListDirectory gives it back after a trip to the disk: the
// same bytes, but a character that has two codes (NEC and IBM extensions)
// comes back with the one the way back chooses.
std::string DiskRoundTrip(std::string_view cp932Name);

// The current folder in Windows form, for example "\work\game"; empty on failure.
std::string CurrentDirectory();

// ASCII-only case-blind comparison; double-byte characters compare as bytes.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace host
