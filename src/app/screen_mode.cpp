/*
 * Settles window mode and VSync, then the colour depth, whose default depends on the window mode,
 * and last whether that depth is accepted.
 */
#include "app/screen_mode.h"

ScreenMode DecideScreenMode(const cSystemIni& ini, bool trueColourOnly, std::int32_t desktopBits,
                            std::int32_t osClass) {
    ScreenMode mode;
    mode.nVSync = ini.nVSync;
    if (ini.nWindowMode != 0) {
        mode.bWindowed = true;
        mode.nVSync = 0;
    } else {
        mode.bWindowed = false;
        if (mode.nVSync == 3) mode.nVSync = osClass == 64 ? 2 : 1;
    }
    mode.nBits = ini.nBpp;
    // With nBpp 0 and no true-colour limit, full screen gets 8 bits and is accepted; a window on
    // an 8-bit desktop also gets 8 but is refused below.
    if (mode.nBits == 0) mode.nBits = mode.bWindowed ? desktopBits : (trueColourOnly ? 32 : 8);
    if (trueColourOnly)
        mode.bAccepted = mode.nBits == 32 && (!mode.bWindowed || desktopBits == 32);
    else if (mode.nBits == 8)
        mode.bAccepted = !mode.bWindowed;
    else if (mode.nBits == 16 || mode.nBits == 32)
        mode.bAccepted = !mode.bWindowed || mode.nBits == desktopBits;
    else
        mode.bAccepted = false;
    return mode;
}
