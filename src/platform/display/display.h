// The display: the surfaces of the screen, the entries of bitmap surfaces that
// every drawing subsystem addresses, and the fills, blits and locks through
// which all drawing goes. The surfaces are the host's software surfaces; the
// result codes and flags keep the values the game was written against.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host/video/palette.h"
#include "host/video/surface.h"
#include "host/win_types.h"
#include "platform/base/checked.h"
#include "platform/base/display_mode.h"

using HRESULT = std::int32_t;
inline constexpr HRESULT DD_OK = 0;
inline constexpr HRESULT DDERR_INVALIDOBJECT = static_cast<HRESULT>(0x88760082);
inline constexpr HRESULT DDERR_INVALIDPIXELFORMAT = static_cast<HRESULT>(0x88760091);
inline constexpr HRESULT DDERR_INVALIDRECT = static_cast<HRESULT>(0x88760096);
inline constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2);

// Blit flags as the callers pass them.
inline constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
inline constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
inline constexpr DWORD DDBLTFAST_WAIT = 0x00000010;
inline constexpr DWORD DDBLT_COLORFILL = 0x00000400;
inline constexpr DWORD DDBLT_KEYSRC = 0x00008000;
inline constexpr DWORD DDBLT_WAIT = 0x01000000;

// Memory kinds: 0 placed by the driver (normally video memory), 1 system
// memory. Every surface here is system memory; the kind is kept because the
// game decides by it what to reload after a lost display.
inline constexpr std::int32_t DD_MEMORY_DRIVER = 0;
inline constexpr std::int32_t DD_MEMORY_SYSTEM = 1;

// One surface and what it was made from.
struct SurfaceData {
    std::shared_ptr<host::Surface> lpSurface;  // null when not created
    std::int32_t nWidth = 0, nHeight = 0;
    std::string szFileName;  // "" for a blank surface
    std::int32_t nMemoryKind = 0;
    // At 16 bits, when asked for: one colour-table index per pixel, rows of
    // pitch / 2 bytes; otherwise empty.
    std::vector<std::uint8_t> IndexMap;
    std::int32_t nMirrorWidth = 0, nMirrorHeight = 0;  // 0: not mirrored that way
};

// How a table entry is made.
struct SurfaceDef {
    std::string szFileName;  // "E": a blank surface of the blank size
    std::int32_t bColorKey = 0;
    std::int32_t nMemoryKind = 0;
    bool bIndexMap = false;  // 16 bits only
    std::int32_t bOptional = 0;  // a failure leaves the entry without surface
    std::int32_t nMirrorWidth = 0, nMirrorHeight = 0;
    std::int32_t nBlankWidth = 0, nBlankHeight = 0;
};

// Shift and maximum of each component of the true-colour screen format.
struct PixelFormatInfo {
    std::int32_t nRedShift = 0, nGreenShift = 0, nBlueShift = 0;
    std::int32_t nRedMax = 0, nGreenMax = 0, nBlueMax = 0;
};

// Display state.
extern SurfaceData g_sdPrimary, g_sdBack, g_sdWork;
extern std::shared_ptr<host::Palette> lpDDPal;  // in every mode; shown only at 8 bits
extern HWND g_hDDWnd;
extern std::int32_t g_nScreenWidth, g_nScreenHeight;
extern std::int32_t g_nBitCount, g_nBytePerPixel;
extern std::int32_t g_nBackBufferCount;
extern DWORD g_dwColorKey;  // a pixel of the screen format (an index at 8 bits)
extern std::int32_t g_nRefreshRate;
extern bool g_bUseRefreshRate;
extern cVector<SurfaceData>* g_pSurfaceTable;
extern cVector<SurfaceDef>* g_pSurfaceDefs;
extern std::int32_t g_nSurfaceCount;
extern PixelFormatInfo PixelFormat;
extern std::int32_t g_nDesktopBitCount;

// Set-up results.
bool DDCheckInitResult(std::int32_t code);
bool DDCheckLoadResult(std::int32_t code);
// The surfaces and palette of the screen from the display state (size,
// g_nBitCount, g_nScreenMode): primary, back buffer and work surface, the
// palette with the first contents of the mode, then the pixel format above 8
// bits or the palette on the primary at 8. Returns the set-up code: 0, 3 for a
// depth that is not offered, 4 when a surface cannot be made. The full-screen
// and windowed set-ups of DDInit run it once their window is ready.
std::int32_t DDCreateScreenSurfaces();
void DDReleaseFullScreen();
void DDReleaseWindow();

// Surfaces.
bool DDCreateSurface(SurfaceData& entry, std::int32_t width, std::int32_t height, std::int32_t colorKey,
                     std::int32_t memoryKind);
bool DDAddSurfaceVec(cVector<SurfaceData>& entries, cVector<SurfaceDef>& defs, std::int32_t width,
                     std::int32_t height, std::int32_t colorKey, std::int32_t memoryKind);
bool DDAddSurfaceList(cList<SurfaceData>& entries, cList<SurfaceDef>& defs, std::int32_t width,
                      std::int32_t height, std::int32_t colorKey, std::int32_t memoryKind);
bool DDRemoveSurfaceList(cList<SurfaceData>& entries, cList<SurfaceDef>& defs, const SurfaceData& entry);
void DDReleaseSurfaceVec(cVector<SurfaceData>& entries);
void DDReleaseSurfaceList(cList<SurfaceData>& entries);
inline SurfaceData& DDSurfaceListAt(cList<SurfaceData>& entries, std::int32_t index) { return ListAt(entries, index); }

bool DDCheckBitmapSize(std::int32_t& larger, std::string_view fileName, std::int32_t width, std::int32_t height);
std::int32_t DDLoadBitmap(SurfaceData& entry, std::string_view fileName, std::int32_t colorKey, std::int32_t bits,
                          std::int32_t memoryKind, bool indexMap, std::int32_t mirrorWidth, std::int32_t mirrorHeight);
bool DDCopyBitmap(SurfaceData& entry, std::string_view fileName, std::int32_t bits, bool indexMap,
                  std::int32_t mirrorWidth, std::int32_t mirrorHeight);
// The definitions are g_pSurfaceDefs, entry for entry.
bool DDLoadSurfaces(cVector<SurfaceData>& table, std::span<const std::int32_t> list);
bool DDReloadSurface(SurfaceData& entry, std::int32_t bits);
bool DDRestore();

struct DDSurfaceDesc {
    std::int32_t nWidth = 0, nHeight = 0, nPitch = 0;  // pitch in bytes
};
bool DDLock(SurfaceData& entry, DDSurfaceDesc& desc, std::uint8_t*& pixels, std::int32_t bits);

// Keeps a surface locked for a scope and unlocks it on every path out.
class cSurfaceLock {
public:
    explicit cSurfaceLock(SurfaceData& entry, std::int32_t bits = g_nBitCount);
    ~cSurfaceLock();
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    bool IsLocked() const { return m_pBits != nullptr; }
    std::uint8_t* Bits() const { return m_pBits; }
    std::int32_t Pitch() const { return m_Desc.nPitch; }
    std::int32_t Width() const { return m_Desc.nWidth; }
    std::int32_t Height() const { return m_Desc.nHeight; }
    template <class T>
    T* Row(std::int32_t y) const {
        return reinterpret_cast<T*>(m_pBits + static_cast<std::ptrdiff_t>(y) * m_Desc.nPitch);
    }

private:
    std::shared_ptr<host::Surface> m_pSurface;
    DDSurfaceDesc m_Desc;
    std::uint8_t* m_pBits = nullptr;
};

// Fills and blits; rectangles are x, y, width, height, clipped to the surfaces.
HRESULT DDFillRect(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   std::int32_t colorIndex);
HRESULT DDClear(SurfaceData& entry, std::int32_t colorIndex);
HRESULT DDFillRectRaw(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      DWORD pixel);
HRESULT DDBlt(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, DWORD flags);
HRESULT DDBltStretch(SurfaceData& dest, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const SurfaceData& source, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                     std::int32_t sourceHeight, DWORD flags);
WORD DDColorToPixel(const host::PaletteEntry& entry);
// The pixel of a colour-table entry at the screen depth, as fills use it.
DWORD DDColorIndexToPixel(std::int32_t colorIndex);
void DDGetPixelFormat();

// Transparent colour.
bool DDSetTransmit(std::string_view fileName);
void DDSetTransmitRGB(BYTE first, BYTE second, BYTE third);
