// The table of data paths and file kinds, and the creation of the project
// folder "data\" from its delivered twin "default\".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/win_types.h"
#include "platform/base/checked.h"

// The 46 paths of the project data, its default twin and the user data, by
// index; relative to the current folder, in Windows form.
extern cVector<std::string> g_DataPath;
// The four file-kind words used as extensions: "ghue7", "lvl7", "hue7", "rkg".
extern cVector<std::string> g_FileKind;

inline constexpr std::int32_t kDataPathCount = 46;
inline constexpr std::int32_t kFileKindCount = 4;

// Build the two tables; both run by static initialisation before the program
// entry, and nothing changes the tables afterwards.
void InitDataPath();
void InitFileKind();

// How the player is asked whether to create the default data (a message box,
// its answer an ID value).
using DefaultDataQuestion = std::int32_t (*)(std::string_view text, std::string_view caption, UINT type);
std::int32_t AskWithMessageBox(std::string_view text, std::string_view caption, UINT type);

// 1 when "data\" is a folder or was made as a copy of "default\"; 0 when there
// is no "default\" folder, the player declines, the copy fails (what it made
// is removed), or "data" exists but is no folder (it is left as it is).
std::int32_t CreateDefaultData(HWND owner, DefaultDataQuestion ask = &AskWithMessageBox);
