// Finding, testing and loading stage files into g_StageData.
//
// The stage is read on the loader thread thStageLoad while the calling thread
// keeps serving its own messages. A WM_QUIT that the caller takes meanwhile
// abandons the load: the reader is asked to stop (it is never killed), the
// thread is joined, and the WM_QUIT is posted again so that the caller's own
// loop still ends. A load that fails or is abandoned leaves m_bLoaded 0 and
// returns false: nothing plays g_StageData until a load succeeds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/thread.h"

// The loader thread; it runs only while LoadStageFile waits for it.
extern cThread thStageLoad;
// The path of the stage or replay file being loaded or last loaded into
// g_StageData, relative to the current folder when it can be.
extern std::string g_strStageFileName;

// Loads a stage into g_StageData. With numbered 1 the name is a base name
// resolved to its newest numbered variant; with 0 it is the file's exact
// path. True only when the file was read and has a hero.
bool LoadStageFile(std::string_view name, std::int32_t numbered);

// False when the file is damaged: from version 174 on it must end with the
// end marker (the message is shown and WM_CLOSE posted). True otherwise, also
// when the file cannot be opened. Sets g_nFileVersion to the file's version.
bool CheckStageFile(std::string_view path);

// The loader thread's body: g_StageData loaded from g_strStageFileName, and
// m_bLoaded 1 when that succeeded. Returns the load's result.
std::int32_t StageLoadThread();
