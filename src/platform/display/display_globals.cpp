// The display's module state, in one place. (g_bDDInit and g_nScreenMode,
// which the logs ask, live with the platform's globals.)
#include <array>

#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/surface_table.h"

SurfaceData g_sdPrimary, g_sdBack, g_sdWork;
std::shared_ptr<host::Palette> lpDDPal;
HWND g_hDDWnd = nullptr;
std::int32_t g_nScreenWidth = 640, g_nScreenHeight = 480;
std::int32_t g_nBitCount = 32, g_nBytePerPixel = 4;
std::int32_t g_nBackBufferCount = 1;
DWORD g_dwColorKey = 0;
std::int32_t g_nRefreshRate = 60;
bool g_bUseRefreshRate = false;
cVector<SurfaceData>* g_pSurfaceTable = &g_SurfaceTable;
cVector<SurfaceDef>* g_pSurfaceDefs = &g_SurfaceDefTable;
std::int32_t g_nSurfaceCount = kSurfaceCount;
PixelFormatInfo PixelFormat;
// The desktop is reported as 32 bits whatever it really is.
std::int32_t g_nDesktopBitCount = 32;

cVector<SurfaceData> g_SpecialSurfaces;
cVector<SurfaceDef> g_SpecialSurfaceDefs;
cVector<SurfaceData> g_SwordSurfaces;
cVector<SurfaceDef> g_SwordSurfaceDefs;
cVector<SurfaceData> g_EffectSurfaces;
cVector<SurfaceDef> g_EffectSurfaceDefs;
cVector<SurfaceData> g_PictureSurfaces;
cVector<SurfaceDef> g_PictureSurfaceDefs;

ColorTable g_ColorTable{};
ColorTable g_SavedPalette{};
double g_dFadeOutAngle = 90.0;
double g_dFadeInAngle = 0.0;

std::array<std::uint8_t, 65536> g_BlendTable{};
