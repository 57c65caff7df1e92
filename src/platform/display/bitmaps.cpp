// Bitmap files into surfaces: loading, mirroring, the surface table's load
// lists, reloading after a lost display, and the transparent colour.
#include <bit>
#include <unordered_map>

#include "host/video/bitmap.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"

namespace {

// The source column (or row) shown at position t when the bitmap is mirrored
// inside cells of the given size; -1 inside a last, incomplete cell, which
// stays blank.
int MirroredSource(int t, int cell, int size) {
    // A cell of 0 or less means no mirroring. With cell 4 and size 10, t = 5 lies in the cell that
    // starts at 4 and gives 4 + (3 - 1) = 6, while t = 8 starts a cell that would end at 12 and
    // gives -1.
    if (cell <= 0) return t;
    const int first = t / cell * cell;
    if (first + cell > size) return -1;
    return first + (cell - 1 - t % cell);
}

// A colour as a pixel of the true-colour screen format, its low bits dropped.
DWORD RgbToPixel(std::uint32_t rgb) {
    if (g_nBitCount != 16) return rgb & 0xFFFFFF;
    const PixelFormatInfo& pf = PixelFormat;
    const auto part = [](std::uint32_t c, std::int32_t maximum, std::int32_t shift) {
        // The set bits of the maximum give the channel's width: a maximum of 31 has five, so 200
        // becomes 200 >> 3 = 25 before it is shifted into place.
        const int bits = std::popcount(static_cast<std::uint32_t>(maximum));
        return (c >> (8 - bits)) << shift;
    };
    return part(rgb >> 16 & 255, pf.nRedMax, pf.nRedShift) | part(rgb >> 8 & 255, pf.nGreenMax, pf.nGreenShift) |
           part(rgb & 255, pf.nBlueMax, pf.nBlueShift);
}

// At 8 bits a bitmap without indices shows the nearest colour of the table
// (its bytes copied as indices would be noise).
class NearestIndex {
public:
    std::uint8_t operator()(std::uint32_t rgb) {
        // Each distinct colour costs one scan of the table. The answers hold only while
        // g_ColorTable stays the same, so CopyBitmap makes a new object for every copy.
        if (const auto it = m_cache.find(rgb); it != m_cache.end()) return it->second;
        const int r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
        int best = 0, bestDistance = INT32_MAX;
        for (int i = 0; i < 256; ++i) {
            const host::PaletteEntry& e = g_ColorTable[i];
            const int distance = (e.red - r) * (e.red - r) + (e.green - g) * (e.green - g) + (e.blue - b) * (e.blue - b);
            // The strict comparison keeps the lowest index when two entries are equally near.
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return m_cache[rgb] = static_cast<std::uint8_t>(best);
    }

private:
    std::unordered_map<std::uint32_t, std::uint8_t> m_cache;
};

// The first colour-table index of each 16-bit pixel value (0 when none).
std::vector<std::uint8_t> BuildIndexMap(SurfaceData& entry, const cSurfaceLock& lock) {
    std::vector<std::int16_t> first(65536, -1);
    // Runs downwards so that the lowest index is stored last and wins when several table colours
    // share one pixel value. The entries are 16 bits wide to hold -1 beside 0 to 255.
    for (int i = 255; i >= 0; --i) first[DDColorToPixel(g_ColorTable[i])] = static_cast<std::int16_t>(i);
    // The map is as wide as the pitch, not the picture: a pixel's index is at y * stride + x, and
    // the padding columns past the surface width get 0 without a lookup.
    const int stride = lock.Pitch() / 2;
    std::vector<std::uint8_t> map(static_cast<std::size_t>(lock.Height()) * stride);
    for (int y = 0; y < lock.Height(); ++y) {
        const std::uint16_t* row = lock.Row<std::uint16_t>(y);
        for (int x = 0; x < stride; ++x) {
            const std::int16_t index = x < entry.lpSurface->Width() ? first[row[x]] : -1;
            map[static_cast<std::size_t>(y) * stride + x] = index < 0 ? 0 : static_cast<std::uint8_t>(index);
        }
    }
    return map;
}

// Fills the surface that entry already has, then records in entry what a later reload needs. Fails
// before touching a pixel when the lock fails or the surface's depth is not bits.
bool CopyBitmap(SurfaceData& entry, const host::Bitmap& bitmap, std::string_view fileName, std::int32_t bits,
                bool indexMap, std::int32_t mirrorWidth, std::int32_t mirrorHeight) {
    cSurfaceLock lock(entry, bits);
    if (!lock.IsLocked() || entry.lpSurface->BitsPerPixel() != bits) return false;
    // The surface may be smaller than the bitmap, so the copy is clipped to both. Mirroring below
    // still works from the bitmap's full size, which keeps the cells in place.
    const int width = std::min(bitmap.width, lock.Width());
    const int height = std::min(bitmap.height, lock.Height());
    NearestIndex nearest;
    for (int y = 0; y < height; ++y) {
        const int sy = MirroredSource(y, mirrorHeight, bitmap.height);
        for (int x = 0; x < width; ++x) {
            const int sx = sy < 0 ? -1 : MirroredSource(x, mirrorWidth, bitmap.width);
            if (bits == 8) {
                std::uint8_t v = 0;
                if (sx >= 0)
                    v = bitmap.indexed ? bitmap.indices[static_cast<std::size_t>(sy) * bitmap.width + sx]
                                       : nearest(bitmap.ColourAt(sx, sy));
                lock.Row<std::uint8_t>(y)[x] = v;
            } else if (bits == 16) {
                lock.Row<std::uint16_t>(y)[x] = sx < 0 ? 0 : static_cast<std::uint16_t>(RgbToPixel(bitmap.ColourAt(sx, sy)));
            } else if (bits == 32) {
                lock.Row<std::uint32_t>(y)[x] = sx < 0 ? 0 : RgbToPixel(bitmap.ColourAt(sx, sy));
            }
        }
    }
    // The bitmap's own size is kept, even where the copy was clipped.
    entry.nWidth = bitmap.width;
    entry.nHeight = bitmap.height;
    entry.nMirrorWidth = mirrorWidth;
    entry.nMirrorHeight = mirrorHeight;
    entry.szFileName = std::string(fileName);
    // Built last because it reads the finished pixels back through the same lock. An empty map
    // also tells DDReloadSurface that none was wanted.
    if (bits == 16 && indexMap)
        entry.IndexMap = BuildIndexMap(entry, lock);
    else
        entry.IndexMap.clear();
    return true;
}

}  // namespace

// larger is 1 when either side exceeds its limit; an equal size fits. It is 0 when the header
// cannot be read, so the return value must be checked first.
bool DDCheckBitmapSize(std::int32_t& larger, std::string_view fileName, std::int32_t width, std::int32_t height) {
    larger = 0;
    const auto header = host::ReadBitmapHeader(fileName);
    if (!header) return false;
    larger = header->width > width || header->height > height ? 1 : 0;
    return true;
}

// Returns 0 on success, 4 when the surface cannot be created, and 8 when the file cannot be loaded
// or its pixels cannot be copied.
std::int32_t DDLoadBitmap(SurfaceData& entry, std::string_view fileName, std::int32_t colorKey, std::int32_t bits,
                          std::int32_t memoryKind, bool indexMap, std::int32_t mirrorWidth,
                          std::int32_t mirrorHeight) {
    const auto bitmap = host::LoadBitmapFile(fileName);
    if (!bitmap) {
        ErrLog(fileName);
        return 8;
    }
    if (!DDCreateSurface(entry, bitmap->width, bitmap->height, colorKey, memoryKind)) return 4;
    if (!CopyBitmap(entry, *bitmap, fileName, bits, indexMap, mirrorWidth, mirrorHeight)) return 8;
    entry.nMemoryKind = memoryKind;
    return 0;
}

// Unlike DDLoadBitmap, creates no surface: entry must already have one. An entry without a file
// name has nothing to copy and counts as success.
bool DDCopyBitmap(SurfaceData& entry, std::string_view fileName, std::int32_t bits, bool indexMap,
                  std::int32_t mirrorWidth, std::int32_t mirrorHeight) {
    if (fileName.empty()) return true;
    const auto bitmap = host::LoadBitmapFile(fileName);
    if (!bitmap) return false;
    return CopyBitmap(entry, *bitmap, fileName, bits, indexMap, mirrorWidth, mirrorHeight);
}

// Each index picks both the table entry and its definition. The first failure of an entry that is
// not optional ends the run, and the entries loaded before it stay loaded.
bool DDLoadSurfaces(cVector<SurfaceData>& table, std::span<const std::int32_t> list) {
    if (!g_pSurfaceDefs) return false;
    for (const std::int32_t index : list) {
        SurfaceData& entry = VecAt(table, index);
        const SurfaceDef& def = VecAt(*g_pSurfaceDefs, index);
        entry.lpSurface.reset();
        // The name "E" marks a surface without a file, created at the definition's blank size.
        if (def.szFileName != "E") {
            const std::int32_t code = DDLoadBitmap(entry, def.szFileName, def.bColorKey, g_nBitCount, def.nMemoryKind,
                                                   def.bIndexMap, def.nMirrorWidth, def.nMirrorHeight);
            if (!DDCheckLoadResult(code) && def.bOptional == 0) {
                ErrorBoxF("%s の読み込みに失敗！", def.szFileName.c_str());
                return false;
            }
        } else if (!DDCreateSurface(entry, def.nBlankWidth, def.nBlankHeight, def.bColorKey, def.nMemoryKind) &&
                   def.bOptional == 0) {
            OutOfMemory();
            return false;
        }
    }
    return true;
}

bool DDReloadSurface(SurfaceData& entry, std::int32_t bits) {
    ErrLogF("lpSD->szFileName = %s", entry.szFileName.c_str());
    // A copy, so that the view passed down does not point into the member that CopyBitmap assigns.
    const std::string name = entry.szFileName;
    return DDCopyBitmap(entry, name, bits, !entry.IndexMap.empty(), entry.nMirrorWidth, entry.nMirrorHeight);
}

// Takes the top left pixel of the bitmap as the transparent colour. Reading it back from a surface
// gives the key in the same pixel form that CopyBitmap writes for other bitmaps.
bool DDSetTransmit(std::string_view fileName) {
    SurfaceData temporary;
    if (DDLoadBitmap(temporary, fileName, 0, g_nBitCount, DD_MEMORY_SYSTEM, false, 0, 0) != 0) {
        ErrLogF("%s 生成失敗！", std::string(fileName).c_str());
        return false;
    }
    cSurfaceLock lock(temporary);
    if (!lock.IsLocked()) {
        ErrLog("Lock 失敗！");
        return false;
    }
    // The pixel is read at the width of the screen depth; at another depth the key keeps its
    // value.
    switch (g_nBitCount) {
        case 8: g_dwColorKey = lock.Row<std::uint8_t>(0)[0]; break;
        case 16: g_dwColorKey = lock.Row<std::uint16_t>(0)[0]; break;
        case 32: g_dwColorKey = lock.Row<std::uint32_t>(0)[0]; break;
        default: break;
    }
    return true;
}

// first lands in the lowest byte: 1, 2, 3 gives 0x030201. That is where RgbToPixel has blue at 32
// bits.
void DDSetTransmitRGB(BYTE first, BYTE second, BYTE third) {
    g_dwColorKey = static_cast<DWORD>(third) << 16 | static_cast<DWORD>(second) << 8 | first;
}
