/*
 * Builds the list of definitions from which the fixed surfaces are made, once at program start. An
 * entry has no number of its own: its place in the list is the index the scenes use, so the order
 * of the push_back calls is the contract. A bitmap used in both driver and system memory has an
 * entry for each, and mirrored sheets have entries of their own.
 */
#include "platform/display/surface_table.h"

namespace {

// Fills a definition for an image file. key and optional are flags, memory is one of the DD_MEMORY
// kinds, and mirror is the cell width for a mirrored sheet, or 0 for a plain one.
SurfaceDef Bitmap(const char* name, std::int32_t key, std::int32_t memory, std::int32_t optional = 0,
                  std::int32_t mirror = 0) {
    SurfaceDef def;
    def.szFileName = name;
    def.bColorKey = key;
    def.nMemoryKind = memory;
    def.bOptional = optional;
    def.nMirrorWidth = mirror;
    return def;
}

// A surface described by its size instead of an image. The blank entries all carry the same name,
// so they differ only in size, key and memory.
SurfaceDef Blank(std::int32_t width, std::int32_t height, std::int32_t key, std::int32_t memory) {
    SurfaceDef def = Bitmap("E", key, memory);
    def.nBlankWidth = width;
    def.nBlankHeight = height;
    return def;
}

constexpr std::int32_t V = DD_MEMORY_DRIVER, S = DD_MEMORY_SYSTEM;

// The character sheets 2 to 8, two entries each (plain and mirrored in cells of 32).
void AddCharacterSheets(cVector<SurfaceDef>& defs, std::int32_t memory) {
    static const char* const names[] = {"bmp\\Character2.bmp", "bmp\\Character3.bmp", "bmp\\Character4.bmp",
                                        "bmp\\Character5.bmp", "bmp\\Character6.bmp", "bmp\\Character7.bmp",
                                        "bmp\\Character8.bmp"};
    // Plain first, then mirrored, so a sheet's mirrored entry is its plain index plus one:
    // Character2 takes 6 and 7 in the first call, Character8 takes 18 and 19. Each call adds 14
    // entries, and a name added here would shift all that follow.
    for (const char* name : names) {
        defs.push_back(Bitmap(name, 1, memory, 1));
        defs.push_back(Bitmap(name, 1, memory, 1, 32));
    }
}

cVector<SurfaceDef> MakeDefinitions() {
    cVector<SurfaceDef> d;
    // This entry holds index 0; without it each later entry would move down by one.
    d.push_back(Bitmap("bmp\\plt\\Palette.bmp", 0, S));                        // 0
    d.push_back(Bitmap("bmp\\Debug.bmp", 1, V));                               // 1
    d.push_back(Bitmap("bmp\\Block.bmp", 1, V));                               // 2
    d.push_back(Bitmap("bmp\\Block.bmp", 1, S));                               // 3
    d.push_back(Bitmap("bmp\\Character1.bmp", 1, V));                          // 4
    d.push_back(Bitmap("bmp\\Character1.bmp", 1, V, 0, 32));                   // 5
    AddCharacterSheets(d, V);                                                  // 6-19
    d.push_back(Bitmap("bmp\\Shot.bmp", 1, V));                                // 20
    d.push_back(Bitmap("bmp\\Shot.bmp", 1, V, 0, 16));                         // 21
    // From here to 39 the entries repeat 4 to 21 in system memory in the same order, so the system
    // copy is 18 further on: 4 becomes 22, 7 becomes 25 and 21 becomes 39.
    d.push_back(Bitmap("bmp\\Character1.bmp", 1, S));                          // 22
    d.push_back(Bitmap("bmp\\Character1.bmp", 1, S, 0, 32));                   // 23
    AddCharacterSheets(d, S);                                                  // 24-37
    d.push_back(Bitmap("bmp\\Shot.bmp", 1, S));                                // 38
    d.push_back(Bitmap("bmp\\Shot.bmp", 1, S, 0, 16));                         // 39
    d.push_back(Bitmap("bmp\\Item.bmp", 1, V));                                // 40
    d.push_back(Bitmap("bmp\\Item.bmp", 1, S));                                // 41
    d.push_back(Bitmap("bmp\\Item_Mini.bmp", 1, V));                           // 42
    d.push_back(Bitmap("bmp\\Mark.bmp", 1, V));                                // 43
    d.push_back(Bitmap("bmp\\Mark.bmp", 1, S));                                // 44
    d.push_back(Bitmap("bmp\\Window.bmp", 0, V));                              // 45
    d.push_back(Bitmap("bmp\\StatusWindow.bmp", 0, V));                        // 46
    d.push_back(Bitmap("bmp\\Title.bmp", 0, V));                               // 47
    d.push_back(Bitmap("bmp\\GameMode.bmp", 1, V, 1));                         // 48
    d.push_back(Bitmap("bmp\\Accessory.bmp", 1, V));                           // 49
    d.push_back(Bitmap("bmp\\Symbol.bmp", 1, V));                              // 50
    d.push_back(Bitmap("bmp\\Word.bmp", 1, V));                                // 51
    d.push_back(Bitmap("bmp\\WorldMapChip.bmp", 1, V));                        // 52
    d.push_back(Bitmap("bmp\\WorldEvent.bmp", 1, S));                          // 53
    d.push_back(Bitmap("bmp\\WorldBack.bmp", 0, S, 1));                        // 54
    // The first background layer has no colour key, while the seven after it have one.
    d.push_back(Bitmap("背景その1.bmp", 0, V, 1));                             // 55
    static const char* const layers[] = {"背景その2.bmp", "背景その3.bmp", "背景その4.bmp", "背景その5.bmp",
                                         "背景その6.bmp", "背景その7.bmp", "背景その8.bmp"};
    for (const char* layer : layers) d.push_back(Bitmap(layer, 1, V, 1));   // 56-62
    // The blank surfaces close the list. Of the four at 640 by 480, 66 is the one without a colour
    // key and 67 the one in driver memory.
    d.push_back(Blank(256, 960, 1, S));                                        // 63
    d.push_back(Blank(256, 960, 1, S));                                        // 64
    d.push_back(Blank(640, 480, 1, S));                                        // 65
    d.push_back(Blank(640, 480, 0, S));                                        // 66
    d.push_back(Blank(640, 480, 1, V));                                        // 67
    d.push_back(Blank(640, 480, 1, S));                                        // 68
    return d;
}

}  // namespace

// Both tables have 69 entries, and index i means the same surface in each. A new definition needs
// kSurfaceCount raised with it, and belongs at the end if the index lists in the header are to
// stay right.
cVector<SurfaceData> g_SurfaceTable(kSurfaceCount);
cVector<SurfaceDef> g_SurfaceDefTable = MakeDefinitions();
