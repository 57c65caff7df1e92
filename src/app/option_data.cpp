/*
 * Holds the player's options and turns them into effects. The record's fields are registered in
 * DeclareFields, and Validate brings the numbers into the ranges that the code using them accepts.
 * The free functions translate the volume, load a colour scheme into the global blend table and
 * palette, and restart the title music according to the music switch.
 */
#include "app/option_data.h"

#include <array>

#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/effects.h"
#include "platform/sound/bgm.h"

cOptionData g_OptionData;
cVector<std::string> g_BgmOggFiles{"bgm\\Title.ogg", "", "", "", ""};
cVector<std::string> g_BgmMidiFiles{"bgm\\Title.mid", "", "", "", ""};

// Registers the fields by address. A new option has to be added here and in CopyFrom, and in
// Validate if it has a range.
void cOptionData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nColorScheme);
    AddInt(&m_bMusic);
    AddInt(&m_nVolume);
    AddInt(&m_nRankingMode);
    AddString(&m_strName);
}

void cOptionData::CopyFrom(const cOptionData& other) {
    m_nColorScheme = other.m_nColorScheme;
    m_bMusic = other.m_bMusic;
    m_nVolume = other.m_nVolume;
    m_nRankingMode = other.m_nRankingMode;
    m_strName = other.m_strName;
    CopyFieldTables(other);
}

// Each number is checked on its own, so one bad value does not reset the rest: a volume of 12 is
// logged and becomes 7. The name is not checked.
void cOptionData::Validate() {
    const auto check = [](std::int32_t& value, std::int32_t low, std::int32_t high, std::int32_t fallback,
                          const char* name) {
        if (value >= low && value <= high) return;
        Log("Option.dat: %s %d is out of range; %d is used", name, value, fallback);
        value = fallback;
    };
    check(m_nColorScheme, 0, 23, 0, "colour scheme");
    check(m_bMusic, 0, 1, 1, "music switch");
    check(m_nVolume, 0, 10, 7, "volume");
    check(m_nRankingMode, 0, 3, 0, "ranking mode");
}

std::int32_t OptionVolumeToDecibels(std::int32_t volume) {
    // Volume 5 gives -500, which is -5 dB. A volume outside 0 to 10 gets the entry of the default
    // volume 7, -150.
    static constexpr std::int32_t kTable[11] = {-10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0};
    return (volume >= 0 && volume <= 10) ? kTable[volume] : kTable[7];
}

// The blend table and the palette are made aside and taken together, so
// that a scheme whose files do not load leaves the one in use whole.
std::int32_t LoadColourScheme(std::int32_t scheme) {
    // Rows beyond the table would be copied from past its end.
    if (scheme < 0 || scheme > 23) {
        Log("Colour scheme %d does not exist; the colours stay as they are", scheme);
        return 0;
    }
    // Static storage keeps these 65536 bytes off the stack, but all calls share it, so two must
    // not overlap.
    static std::array<std::uint8_t, 65536> blend;
    blend = g_BlendTable;
    if (!LoadBlendTable(scheme, blend)) return 0;
    ColorTable palette = g_ColorTable;
    if (!DDLoadPaletteFromFile(palette, "bmp\\plt\\Palette.bmp")) {
        ErrLogF("DDLoadPaletteFromFile失敗");
        return 0;
    }
    // Schemes 0 to 11 rotate entries 16 to 207, twelve rows of 16 colours, by whole rows: scheme 3
    // passes 48. Schemes 12 to 23 copy one row over all twelve: scheme 14 takes entries 48 to 63.
    // The source row is only ever overwritten with itself, so copying in place is sound.
    if (scheme < 12) {
        FxRotatePalette(palette, 16, 207, 16 * scheme, 1, ColorTable(palette));
    } else {
        const std::int32_t row = 16 * (scheme - 11);
        for (std::int32_t r = 0; r < 12; ++r)
            for (std::int32_t i = 0; i < 16; ++i)
                palette[static_cast<std::size_t>(16 + 16 * r + i)] = palette[static_cast<std::size_t>(row + i)];
    }
    g_BlendTable = blend;
    g_ColorTable = palette;
    g_SavedPalette = g_ColorTable;
    // Sends entries 0 to 254; entry 255 is left out.
    if (lpDDPal) lpDDPal->SetEntries(0, std::span<const host::PaletteEntry>(g_SavedPalette.data(), 255));
    return 1;
}

void RestartTitleBGM() {
    // Released in either case, so with the switch off the music simply stays released.
    g_Bgm.Release();
    if (g_OptionData.m_bMusic) g_Bgm.Init(1, g_BgmOggFiles, g_BgmMidiFiles, 5);
}
