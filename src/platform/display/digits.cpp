// Digit strips and numbers drawn from them.
#include "platform/display/font.h"

// The arrays run in parallel: entry i uses digitDefs[i], fonts[i] and fontDefs[i], so each needs
// at least count elements. The first failure ends the loop, and strips already made remain.
bool CreateDigitSurfaces(SurfaceData* entries, const SurfaceDef* digitDefs, std::int32_t count, cFont* fonts,
                         const FontDef* fontDefs) {
    for (std::int32_t i = 0; i < count; ++i) {
        // Ten advances wide, so digit d starts at d times the advance, which is how DDDrawNumber
        // finds it.
        const std::int32_t width = 10 * fontDefs[i].nAdvance, height = fontDefs[i].nLineHeight;
        if (!DDCreateSurface(entries[i], width, height, digitDefs[i].bColorKey, digitDefs[i].nMemoryKind)) {
            Log("CreateDigitSurfaces: no strip of %d x %d for font %d", width, height, i);
            return false;
        }
        DrawDigitStrip(entries[i], fonts[i]);
    }
    return true;
}

void DrawDigitStrip(SurfaceData& entry, cFont& font) {
    if (!entry.lpSurface) return;
    // Clears with the raw pixel 0, not colour index 0.
    DDFillRectRaw(entry, 0, 0, entry.lpSurface->Width(), entry.lpSurface->Height(), 0);
    font.Draw(entry, 0, 0, "0123456789");
}

HRESULT DDDrawNumber(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t digitWidth,
                     std::int32_t digitHeight, const SurfaceData& digits, std::int32_t stripX, std::int32_t stripY,
                     DWORD flags, std::int32_t value, std::int32_t fieldDigits, std::int32_t centre) {
    // Timers and counters that have run below zero show 0.
    std::uint32_t rest = value > 0 ? static_cast<std::uint32_t>(value) : 0;
    // Ten figures are enough for the largest value, 2147483647.
    std::int32_t figures[10];
    std::int32_t count = 0;
    // Runs at least once, so 0 is drawn as one figure. The lowest digit is stored first.
    do {
        figures[count++] = static_cast<std::int32_t>(rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (count < fieldDigits) {
        // A value of 42 in a field of 5 with digits 8 wide has 24 pixels spare: x moves by 24 to
        // align right, or by 12 to centre. A number longer than the field starts at x and runs
        // past it.
        const std::int32_t shift = (fieldDigits - count) * digitWidth;
        x += centre ? shift / 2 : shift;
    }
    HRESULT result = DD_OK;
    for (std::int32_t k = 0; k < count; ++k) {
        // Reads the figures backwards, so the highest digit is drawn first, on the left. The value
        // returned is that of the last digit's blit.
        const std::int32_t figure = figures[count - 1 - k];
        result = DDBlt(entry, x + digitWidth * k, y, digitWidth, digitHeight, digits, stripX + digitWidth * figure,
                       stripY, flags);
    }
    return result;
}
