// Making, keeping and releasing surfaces: the screen's, the table's and the
// scenes' own.
#include <algorithm>

#include "host/message_box.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/display.h"
#include "platform/display/surface_table.h"

namespace {

struct CodeName {
    std::int32_t code;
    const char* name;
};

// Number 3 and 4 here are what DDCreateScreenSurfaces returns on failure. Its success value 0 must
// stay out of this table, because CheckCode treats a listed code as an error.
constexpr CodeName kInitErrors[] = {
    {1, "CREATEEX_ERR"},   {2, "SETCOOPLEVEL_ERR"},       {3, "SETDISPLAYMODE_ERR"}, {4, "CREATESURFACE_ERR"},
    {5, "GETATTACHEDSURFACE_ERR"}, {6, "CREATEPALETTE_ERR"}, {7, "SETPALETTE_ERR"},  {10, "CLIPPER_ERR"},
    {11, "SETHWND_ERR"},   {12, "SETCLIPPER_ERR"},
};
constexpr CodeName kLoadErrors[] = {{4, "CREATESURFACE_ERR"}, {8, "LOADIMAGE_ERR"}, {9, "SETCOLORKEY_ERR"}};

// Searches the table in order. A listed code is logged by name and gives false, and one that is
// not listed gives true. So the answer depends on the table: 8 is a failure for kLoadErrors but
// passes with kInitErrors, which has no such entry.
bool CheckCode(std::span<const CodeName> names, std::int32_t code) {
    for (const CodeName& n : names)
        if (n.code == code) {
            ErrLog(n.name);
            return false;
        }
    return true;
}

// Drops only this entry's hold on the surface. A cSurfaceLock still in scope has its own reference
// and keeps the surface alive until it goes.
void ReleaseEntry(SurfaceData& entry) {
    entry.lpSurface.reset();
    entry.IndexMap.clear();
}

// The palette's first contents, replaced by the colour table at start-up.
void FillFirstPalette(bool windowed) {
    host::PaletteEntries ramp;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // In a window the first and last ten entries, 0-9 and 246-255, are PC_EXPLICIT: they name
        // a system palette index instead of a colour. The 236 between them are PC_RESERVED, so
        // they can be changed later.
        if (windowed && (i < 10 || i >= 246))
            ramp[i] = {v, 0, 0, PC_EXPLICIT};
        else
            ramp[i] = {v, v, 0, PC_RESERVED};
    }
    // Entry 0 of the ramp is black, so this makes it plain blue in full screen.
    if (!windowed) ramp[0].blue = 255;
    lpDDPal = std::make_shared<host::Palette>();
    lpDDPal->SetEntries(0, ramp);
}

// Everything goes; a surface still alive afterwards is held by someone who
// forgot to release it.
void ReleaseAll(bool windowed) {
    if (g_pSurfaceTable)
        for (SurfaceData& entry : *g_pSurfaceTable) ReleaseEntry(entry);
    lpDDPal.reset();
    ReleaseEntry(g_sdBack);
    ReleaseEntry(g_sdPrimary);
    ReleaseEntry(g_sdWork);
    // Counted only after the palette and the entries above have let go, or those surfaces would be
    // counted as leftovers too. Surfaces kept in a scene's own vector or list are not touched
    // here, so their owner has to release them first.
    const int remaining = host::Surface::LiveCount();
    if (remaining != 0) {
        if (windowed) ErrLogF("lpDD->Release() = %d", remaining);
        host::ShowMessageBox("解放漏れがあります", "DirectDraw", MB_ICONERROR);
    }
}

}  // namespace

bool DDCheckInitResult(std::int32_t code) { return CheckCode(kInitErrors, code); }
bool DDCheckLoadResult(std::int32_t code) { return CheckCode(kLoadErrors, code); }

// Returns 0 on success, 3 for an unsupported depth and 4 when a surface cannot be made.
// DDCheckInitResult turns these into log names. A failure part of the way leaves the surfaces
// already made in their entries, for the release functions to drop.
std::int32_t DDCreateScreenSurfaces() {
    const bool windowed = g_nScreenMode.load() == 1;
    if (!host::IsSupportedDepth(g_nBitCount)) return 3;
    // Depth in whole bytes, so 16 bits give 2 and 24 give 3.
    g_nBytePerPixel = g_nBitCount / 8;
    // A primary of its own: presenting copies the back buffer into it.
    if (!DDCreateSurface(g_sdPrimary, g_nScreenWidth, g_nScreenHeight, 0, DD_MEMORY_DRIVER)) return 4;
    if (!DDCreateSurface(g_sdBack, g_nScreenWidth, g_nScreenHeight, 0, DD_MEMORY_DRIVER)) return 4;
    if (!DDCreateSurface(g_sdWork, g_nScreenWidth, g_nScreenHeight, 0, DD_MEMORY_SYSTEM)) return 4;
    FillFirstPalette(windowed);
    // At 8 bits a pixel is an index and the primary needs the palette to show colours, so
    // FillFirstPalette, which creates lpDDPal, has to run before this. Deeper pixels hold their
    // colour themselves, and only their layout is read.
    if (g_nBitCount > 8)
        DDGetPixelFormat();
    else
        g_sdPrimary.lpSurface->AttachPalette(lpDDPal);
    return 0;
}

void DDReleaseFullScreen() { ReleaseAll(false); }
void DDReleaseWindow() { ReleaseAll(true); }

// The entry is written only after the surface exists, so a failed call leaves its old contents as
// they were. The memory kind does not affect the creation. It is recorded for DDRestore, which
// reloads only DD_MEMORY_DRIVER entries.
bool DDCreateSurface(SurfaceData& entry, std::int32_t width, std::int32_t height, std::int32_t colorKey,
                     std::int32_t memoryKind) {
    // Every surface is in system memory already: the driver's second try
    // there would meet the same refusal.
    auto surface = host::Surface::Create(width, height, g_nBitCount);
    if (!surface) return false;
    // Only the value 1 sets a key. It is taken from g_dwColorKey as it is now, so a later change
    // of that global does not reach this surface through here.
    if (colorKey == 1) surface->SetColorKey(g_dwColorKey);
    entry.lpSurface = std::move(surface);  // cleared to pixel 0 when made
    entry.nMemoryKind = memoryKind;
    entry.nWidth = width;
    entry.nHeight = height;
    return true;
}

namespace {
// Appends to both containers before trying to create the surface, and leaves both elements there
// if that fails. The n-th definition thus stays paired with the n-th entry, which
// DDRemoveSurfaceList depends on. After false the last entry is present but has no surface.
template <class Entries, class Defs>
bool AddSurface(Entries& entries, Defs& defs, std::int32_t width, std::int32_t height, std::int32_t colorKey,
                std::int32_t memoryKind) {
    entries.emplace_back();
    SurfaceDef def;
    def.bColorKey = colorKey;
    def.nMemoryKind = memoryKind;
    defs.push_back(def);
    return DDCreateSurface(entries.back(), width, height, colorKey, memoryKind);
}
}  // namespace

bool DDAddSurfaceVec(cVector<SurfaceData>& entries, cVector<SurfaceDef>& defs, std::int32_t width,
                     std::int32_t height, std::int32_t colorKey, std::int32_t memoryKind) {
    return AddSurface(entries, defs, width, height, colorKey, memoryKind);
}

bool DDAddSurfaceList(cList<SurfaceData>& entries, cList<SurfaceDef>& defs, std::int32_t width,
                      std::int32_t height, std::int32_t colorKey, std::int32_t memoryKind) {
    return AddSurface(entries, defs, width, height, colorKey, memoryKind);
}

// Finds the element by its surface pointer, so a copy of an entry works as well as the element
// itself. The definitions are walked in step: a match at the third entry erases the third
// definition. An entry without a surface is refused first, since its null pointer would match any
// element whose creation had failed.
bool DDRemoveSurfaceList(cList<SurfaceData>& entries, cList<SurfaceDef>& defs, const SurfaceData& entry) {
    if (!entry.lpSurface) return false;
    auto def = defs.begin();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->lpSurface == entry.lpSurface) {
            // entry may be this very element: nothing of it is read after this.
            entries.erase(it);
            if (def != defs.end()) defs.erase(def);
            return true;
        }
        if (def != defs.end()) ++def;
    }
    return false;
}

// Only the surfaces go. The elements stay, so the vector keeps its length and its pairing with the
// definitions.
void DDReleaseSurfaceVec(cVector<SurfaceData>& entries) {
    for (SurfaceData& entry : entries) entry.lpSurface.reset();
}

void DDReleaseSurfaceList(cList<SurfaceData>& entries) {
    for (SurfaceData& entry : entries) entry.lpSurface.reset();
}

// Writes desc and pixels only on success. A successful lock has to be paired with an Unlock on the
// same surface, which cSurfaceLock does by itself at the end of its scope.
bool DDLock(SurfaceData& entry, DDSurfaceDesc& desc, std::uint8_t*& pixels, std::int32_t bits) {
    if (!entry.lpSurface || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return false;
    const auto locked = entry.lpSurface->Lock();
    if (!locked) return false;
    desc.nWidth = entry.lpSurface->Width();
    desc.nHeight = entry.lpSurface->Height();
    desc.nPitch = locked->pitch;
    pixels = locked->bits;
    return true;
}

// m_pSurface is set only when the lock succeeded, so it also tells the destructor whether there is
// anything to unlock. Being a shared reference, it keeps the surface alive even if the entry is
// released in the meantime.
cSurfaceLock::cSurfaceLock(SurfaceData& entry, std::int32_t bits) {
    if (DDLock(entry, m_Desc, m_pBits, bits)) m_pSurface = entry.lpSurface;
}

cSurfaceLock::~cSurfaceLock() {
    if (m_pSurface) m_pSurface->Unlock();
}

// The primary decides: while it is not lost, the back buffer and the table are not even looked at.
bool DDRestore() {
    if (!g_sdPrimary.lpSurface || !g_sdPrimary.lpSurface->IsLost()) return true;
    g_sdPrimary.lpSurface->Restore();
    if (g_sdBack.lpSurface && g_sdBack.lpSurface->IsLost()) g_sdBack.lpSurface->Restore();
    if (g_pSurfaceTable) {
        for (SurfaceData& entry : *g_pSurfaceTable) {
            if (!entry.lpSurface || !entry.lpSurface->IsLost()) continue;
            entry.lpSurface->Restore();
            // Restoring a lost surface does not bring back its picture, so that is loaded again
            // from the file. Entries with an empty name or "E" are left without a reload. A failed
            // reload does not stop the loop here, unlike in RestoreEntries.
            if (entry.nMemoryKind == DD_MEMORY_DRIVER && entry.szFileName != "E" && !entry.szFileName.empty())
                DDReloadSurface(entry, g_nBitCount);
        }
    }
    if (g_nBitCount == 8 && lpDDPal) lpDDPal->SetEntries(0, g_SavedPalette);
    return true;
}

namespace {
// Checks each entry for itself, without asking about the primary or the memory kind. The first
// failed reload ends the walk with false, and the entries after it are not touched.
template <class Entries>
bool RestoreEntries(Entries& entries) {
    for (SurfaceData& entry : entries) {
        if (!entry.lpSurface || !entry.lpSurface->IsLost()) continue;
        entry.lpSurface->Restore();
        if (entry.szFileName.empty() || entry.szFileName == "E") continue;
        if (!DDReloadSurface(entry, g_nBitCount)) return false;
    }
    return true;
}
}  // namespace

bool DDRestoreSurfaceVec(cVector<SurfaceData>& entries) { return RestoreEntries(entries); }
bool DDRestoreSurfaceList(cList<SurfaceData>& entries) { return RestoreEntries(entries); }
