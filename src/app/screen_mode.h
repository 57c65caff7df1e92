// The display mode chosen from System.ini, the project and the desktop.
#pragma once

#include <cstdint>

#include "app/system_ini.h"

struct ScreenMode {
    bool bWindowed = true;
    std::int32_t nBits = 32;
    std::int32_t nVSync = 0;
    bool bAccepted = true;
};

// The desktop is a true-colour one, whatever the machine's own depth.
inline constexpr std::int32_t kDesktopBitCount = 32;

// trueColourOnly: the project's colour mode is true colour (32 bits only).
// osClass: the class code of GetOSName (64 makes VSync 3 into 2).
ScreenMode DecideScreenMode(const cSystemIni& ini, bool trueColourOnly, std::int32_t desktopBits,
                            std::int32_t osClass);
