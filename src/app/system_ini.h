// "System.ini": display settings and a stage file to test-play at start.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/system/system_records.h"
#include "platform/base/checked.h"

struct cSystemIni {
    std::int32_t nWindowMode = 0;  // 0 full screen, other values windowed
    std::int32_t nBpp = 0;         // 0 chooses; 8, 16 and 32 are accepted
    std::int32_t nVSync = 0;       // 0 off, 1 on, 2 on but blit below 57 fps, 3 by system
    std::int32_t nShowFps = 0;
    std::string strFreeStage;      // up to 259 characters; empty for none
};

extern cSystemIni g_SystemIni;

// The four integers from entries 0 to 3, FreeStage from entry 4's text.
void SetSystemIniDefault(cSystemIni* ini, const cVector<cIniKeyData>& keys);
// 1 when the file was read to its "Exit" line, a NUL byte or its 10000th
// line; 0 when it cannot be opened or ends while a key is read.
std::int32_t LoadSystemIni(std::string_view fileName, cSystemIni* ini, const cVector<cIniKeyData>& keys);
