// Pop-ups: message texts in their own colour-keyed surface, the invisible
// timer of a game wait, and the rising icons of taken items and extra lives.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "app/ranking.h"
#include "app/save_data.h"
#include "host/cp932.h"
#include "host/crt.h"
#include "host/messages.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/display/font.h"
#include "platform/display/surface_table.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

using crt::DoubleToInt;

// Builds the pop-ups, places them on the screen and draws them until they end. A text goes through
// ExpandVariables, is measured, and is drawn once into a surface owned by g_PopupSurfaces; each
// later Draw merely copies that surface, held by a weak pointer, so copies of a pop-up never own
// it. Draw counts the time down, finds the position, keeps it inside if asked and then draws by
// kind. Whenever it reports the end it has released the text surface first. Serials start at 1, so
// the 0 of a default-made overlay matches none made here.
std::uint64_t NextOverlaySerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

namespace {

constexpr std::int32_t kMessageFont = 1;
constexpr std::int32_t kIconSize = 16;
// The frame count at which an icon stands at its placed height; it does not limit how long the
// icon lasts.
constexpr std::int32_t kRiseFrames = 30;

// A plain comparison copes with the bytes of two-byte characters, which may be negative as char
// and are not valid arguments for std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A surface entry that draws from the pop-up's own surface.
SurfaceData EntryOf(std::shared_ptr<host::Surface> surface) {
    // Just the surface pointer is filled in, so users of the entry must supply the size
    // themselves, as Draw does.
    SurfaceData entry;
    entry.lpSurface = std::move(surface);
    return entry;
}

// A table entry by index, or null outside the table.
const SurfaceData* EntryAt(const cVector<SurfaceData>& table, std::int64_t index) {
    // The index is 64 bits wide so that callers can pass computed values unchecked: special icon 0
    // gives 0 * 4 - 2 = -2, which ends here as null and draws nothing.
    if (index < 0 || index >= static_cast<std::int64_t>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

// A 32 x 32 cell drawn at icon size.
void DrawCell(SurfaceData& target, std::int32_t x, std::int32_t y, const SurfaceData* sheet, std::int64_t sx,
              std::int64_t sy) {
    if (!sheet) return;
    DDBltStretch(target, x, y, kIconSize, kIconSize, *sheet, SaturateInt32(sx), SaturateInt32(sy), 32, 32,
                 DDBLT_KEYSRC | DDBLT_WAIT);
}

}  // namespace

// Variables are expanded here, once; later changes of their values do not alter a text already
// shown.
cPopup::cPopup(std::int32_t kind, std::string_view text, std::int32_t iconSource, std::int32_t iconIndex,
               std::int32_t iconExtra, std::int32_t placement, std::int32_t cellX, std::int32_t cellY,
               std::int32_t offsetX, std::int32_t offsetY, std::int32_t keepInside, std::int32_t duration,
               std::int32_t frames, std::int32_t countWhileHeld, std::int32_t object, std::int32_t continuation,
               std::int32_t expand)
    : m_nKind(kind),
      m_strText(expand ? ExpandVariables(text) : std::string(text)),
      m_nIconSource(iconSource),
      m_nIconIndex(iconIndex),
      m_nIconExtra(iconExtra),
      m_nPlacement(placement),
      m_nCellX(cellX),
      m_nCellY(cellY),
      m_nOffsetX(offsetX),
      m_nOffsetY(offsetY),
      m_bKeepInside(keepInside),
      m_nDuration(duration),
      m_nObject(object),
      m_nFrames(frames),
      m_bCountWhileHeld(countWhileHeld),
      m_bZoom(kind == 1 && duration == 0 && !continuation),
      m_nSerial(NextOverlaySerial()) {
    if (placement < 0 || placement > 8) {
        Log("Pop-up: placement %d is not one of 0 to 8; it is placed as 0", placement);
        m_nPlacement = 0;
    }
    if (kind == 2 || kind == 3) {
        m_nWidth = m_nHeight = kIconSize;
        if (kind == 2 && (iconSource < 0 || iconSource > 4))
            Log("Pop-up: icon source %d is not one of 0 to 4; the icon is not drawn", iconSource);
    }
    // Timers and icons stop here with an empty m_pTextSurface, on which ReleaseText does nothing.
    if (kind != 1) return;

    const FontExtent extent = g_FontTable[kMessageFont].MeasureBox(m_strText);
    // One pixel of margin on each side, which RenderText takes off again: a text of 100 x 20 gets
    // a surface of 102 x 22. The sum is made in 64 bits so that a huge extent saturates instead of
    // overflowing.
    m_nWidth = SaturateInt32(std::int64_t{extent.nWidth} + 2);
    m_nHeight = SaturateInt32(std::int64_t{extent.nHeight} + 2);
    if (!DDAddSurfaceList(g_PopupSurfaces, g_PopupSurfaceDefs, m_nWidth, m_nHeight, 1, DD_MEMORY_SYSTEM)) {
        // The failed entry holds no surface; nothing may name it.
        g_PopupSurfaces.pop_back();
        // The two lists run in parallel, so an entry must leave both together, or later surfaces
        // would be paired with the wrong definitions.
        g_PopupSurfaceDefs.pop_back();
        Log("Pop-up: no text surface of %d x %d can be made", m_nWidth, m_nHeight);
        PostCloseToMainWindow();
        return;
    }
    SurfaceData& entry = g_PopupSurfaces.back();
    RenderText(entry);
    m_pTextSurface = entry.lpSurface;
}

// A reference is '#', then a scope letter and digits in either order, then optionally '_' with
// options, then optionally a dot. "#s12_5PZ." reads stage variable 12 with width 5, plus sign and
// leading zeros. Letters count in both cases.
std::string cPopup::ExpandVariables(std::string_view text) {
    constexpr std::int64_t kIndexCap = INT32_MAX;  // saturated: never wraps back into 1..255
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A two-byte character is copied whole, so its second byte is never examined as a
        // character of its own. A lead byte without a valid second byte falls through and is
        // copied singly.
        if (host::IsLeadByte(c) && i + 1 < text.size() && host::IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        if (c != '#') {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::int64_t index = 0;
        std::int32_t scope = 0;  // 1 common, 2 stage
        std::int32_t width = 0;
        bool options = false, plus = false, zeros = false;
        std::size_t end = i + 1;
        for (; end < text.size(); ++end) {
            const char k = text[end];
            if (!options && IsDigit(k))
                index = std::min(index * 10 + (k - '0'), kIndexCap);
            else if (!options && (k == 'C' || k == 'c'))
                scope = 1;
            else if (!options && (k == 'S' || k == 's'))
                scope = 2;
            else if (!options && k == '_')
                options = true;
            else if (options && IsDigit(k))
                width = k - '0';
            else if (options && (k == 'P' || k == 'p'))
                plus = true;
            else if (options && (k == 'Z' || k == 'z'))
                zeros = true;
            else
                break;
        }
        // The dot ends a reference and is swallowed, which lets a digit follow: with variable 3 at
        // 7, "#C3.5" gives "75", while "#C35" would read variable 35.
        if (end < text.size() && text[end] == '.') ++end;
        if (scope != 0 && index >= 1 && index <= 255) {
            const auto n = static_cast<std::int32_t>(index);
            const std::int32_t value =
                scope == 1 ? VecAt(g_PlayData.m_CommonVars, n) : VecAt(PlayScene().m_StageVars, n);
            std::string digits;
            NumToStr(digits, value, width, zeros, plus);
            out += digits;
        } else {
            // What is no valid reference stays as written, its dot included: "#C0." and a lone '#'
            // come out unchanged.
            out.append(text, i, end - i);
        }
        // end is at least i + 1, so the loop advances even when nothing after the '#' was
        // accepted.
        i = end;
    }
    return out;
}

// The fill covers the whole surface and so must come before the text. Draw copies with the colour
// key, which leaves the filled parts see-through.
void cPopup::RenderText(SurfaceData& surface) const {
    // Transparent where the window does not reach (a frame thinner than the
    // one-pixel margin).
    DDFillRectRaw(surface, 0, 0, surface.nWidth, surface.nHeight, g_dwColorKey);
    g_FontTable[kMessageFont].DrawTextBox(surface, 1, 1, surface.nWidth - 2, surface.nHeight - 2, m_strText, 0);
}

void cPopup::ReleaseText() {
    // Copies share the weak pointer, so the surface may be gone already; then lock() gives null
    // and the lists are left alone.
    if (std::shared_ptr<host::Surface> surface = m_pTextSurface.lock())
        DDRemoveSurfaceList(g_PopupSurfaces, g_PopupSurfaceDefs, EntryOf(std::move(surface)));
    m_pTextSurface.reset();
}

namespace {

// The top-left corner of the pop-up on the screen; false when the object it
// follows is gone.
bool PlacePopup(const cPopup& popup, std::int64_t& x, std::int64_t& y) {
    // Positions are worked out in 64 bits, since offsets and cells can be any 32-bit value; Draw
    // saturates the result at the end.
    const std::int64_t w = popup.m_nWidth, h = popup.m_nHeight;
    const std::int64_t offsetX = popup.m_nOffsetX, offsetY = popup.m_nOffsetY;
    const std::int32_t placement = popup.m_nPlacement;
    if (placement >= 1 && placement <= 6) {
        // Placements 1 to 3 follow a character looked up by serial, which may no longer exist; 4
        // to 6 follow the player. The remainder below picks the height: 5 gives (5 - 1) % 3 = 1,
        // below the player.
        const cGameObject* object =
            placement <= 3 ? static_cast<const cGameObject*>(FindCharaById(popup.m_nObject)) : &VecAt(Player, P1);
        if (!object) return false;
        const RectI rect = object->ScreenRect();
        // Centred on the drawn width: left 100, width 32 and an icon of 16 give 100 + 16 - 8 =
        // 108.
        x = rect.left + (object->m_nDrawW >> 1) - w / 2 + offsetX;
        switch ((placement - 1) % 3) {
            case 0: y = rect.top - h + offsetY; break;  // above
            case 1: y = std::int64_t{rect.bottom} + 1 + offsetY; break;  // below
            default: y = rect.top + (object->m_nDrawH >> 1) - h / 2 + offsetY; break;  // centred
        }
        return true;
    }
    if (placement == 7) {
        // Screen cells of 32 pixels, independent of scrolling: cell 3 lies at 96.
        x = std::int64_t{popup.m_nCellX} * 32 + offsetX;
        y = std::int64_t{popup.m_nCellY} * 32 + offsetY;
        return true;
    }
    if (placement == 8) {
        const cPlayScene& scene = PlayScene();
        // Stage cells move with the scroll. Cell 3 with a margin of 2 lies at 160, and at a scroll
        // position of 100 it appears at 60.
        x = DoubleToInt(static_cast<double>((std::int64_t{popup.m_nCellX} + scene.m_ScrollX.m_nMargin) * 32 + offsetX) -
                        scene.m_ScrollX.m_dPos);
        y = DoubleToInt(static_cast<double>((std::int64_t{popup.m_nCellY} + scene.m_ScrollY.m_nMargin) * 32 + offsetY) -
                        scene.m_ScrollY.m_dPos);
        return true;
    }
    // Placement 0 is the middle of the 640 x 480 screen: a width of 102 starts at 269.
    x = 320 - w / 2 + offsetX;
    y = 240 - h / 2 + offsetY;
    return true;
}

// Inside the screen and below the status bar; the right and bottom tests
// leave a margin of two pixels.
void KeepInside(std::int64_t& x, std::int64_t& y, std::int64_t w, std::int64_t h) {
    if (x < 0) x = 0;
    // Tested after the left edge, so for a pop-up wider than the screen the right edge wins: a
    // width of 700 gives x = -60. In the same way a very tall one may reach up over the status
    // bar.
    if (x + w > 638) x = 640 - w;
    if (y < 20) y = 20;
    if (y + h > 478) y = 480 - h;
}

// Sheets run down their columns first. With 15 rows, index 17 is column 1, row 2, which for source
// 0 means the cell at (64, 64).
void DrawIcon(const cPopup& popup, SurfaceData& target, std::int32_t x, std::int32_t y) {
    const std::int64_t index = popup.m_nIconIndex, extra = popup.m_nIconExtra;
    switch (popup.m_nIconSource) {
        case 0: DrawCell(target, x, y, EntryAt(g_SurfaceTable, 3), index / 15 * 64, index % 15 * 32); break;
        case 1:
            // The system-memory copies of the eight character sheets.
            if (index / 15 >= 0 && index / 15 < 8)
                DrawCell(target, x, y, EntryAt(g_SurfaceTable, 22 + 2 * (index / 15)), extra * 32, index % 15 * 32);
            break;
        case 2:
            // These cells are 16 x 16 already and are copied without shrinking.
            if (const SurfaceData* sheet = EntryAt(g_SurfaceTable, 42))
                DDBlt(target, x, y, kIconSize, kIconSize, *sheet, SaturateInt32(index / 15 * 32),
                      SaturateInt32(index % 15 * 16), DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        case 3: DrawCell(target, x, y, EntryAt(g_SurfaceTable, 63), index / 30 * 64, index % 30 * 32); break;
        case 4:
            // Here the index picks the surface and extra the cell, 16 to a row: extra 18 is the
            // cell at (64, 32).
            DrawCell(target, x, y, EntryAt(g_SpecialSurfaces, index * 4 - 2), extra % 16 * 32, extra / 16 * 32);
            break;
        default: break;
    }
}

}  // namespace

std::int32_t cPopup::Draw(SurfaceData& target, std::int32_t held) {
    // Comes before the test of the kind so that an invisible timer can run out. A count of N gives
    // N drawn frames, the last with m_nFrames at 0; the call after that ends the pop-up.
    if (m_nDuration == 2 && (!held || m_bCountWhileHeld) && CountDownFrames(m_nFrames)) {
        ReleaseText();
        return 1;
    }
    if (m_nKind < 1 || m_nKind > 3) return 0;
    std::int64_t x = 0, y = 0;
    // A pop-up ends with the character it follows, whatever its duration says.
    if (!PlacePopup(*this, x, y)) {
        ReleaseText();
        return 1;
    }
    if (m_bKeepInside) KeepInside(x, y, m_nWidth, m_nHeight);
    const std::int32_t left = SaturateInt32(x);
    // Icons climb a pixel every four frames: with 22 frames left (30 - 22) / 4 = 2, and at 0 left
    // 7. Above 30 the term is negative, so an icon with 60 left starts 7 pixels lower. The rise is
    // applied after KeepInside and is not limited by it.
    const std::int32_t rise = SaturateInt32(y - (std::int64_t{kRiseFrames} - m_nFrames) / 4);
    switch (m_nKind) {
        case 1:
            // Nine calls draw just a growing window, and the tenth falls through to the text. At
            // width 100 the third window is 30 wide and starts 35 pixels in, which keeps it
            // centred.
            if (m_bZoom && m_dZoom < 10) {
                m_dZoom += 1;
                if (m_dZoom < 10) {
                    const std::int32_t w = DoubleToInt(m_nWidth * m_dZoom / 10);
                    const std::int32_t h = DoubleToInt(m_nHeight * m_dZoom / 10);
                    g_FontTable[kMessageFont].DrawWindow(target, SaturateInt32(x + (m_nWidth - w) / 2),
                                                         SaturateInt32(y + (m_nHeight - h) / 2), w, h);
                    return 0;
                }
            }
            // Texts use y, not rise, and so stay in place. Without a surface, released or never
            // made, nothing is drawn and the pop-up remains listed.
            if (std::shared_ptr<host::Surface> surface = m_pTextSurface.lock())
                DDBlt(target, left, SaturateInt32(y), m_nWidth, m_nHeight, EntryOf(std::move(surface)), 0, 0,
                      DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        case 2: DrawIcon(*this, target, left, rise); break;
        default:
            if (const SurfaceData* accessory = EntryAt(g_SurfaceTable, 49))
                DDBlt(target, left, rise, kIconSize, kIconSize, *accessory, 0, 48,
                      DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
    }
    return 0;
}
