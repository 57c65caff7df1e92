// The project data's long-lived objects, all made before the program entry
// runs: the databases with the tables built from them, the system data, the
// font faces its index addresses, the world map, and the common palette with
// the palettes' view for the record readers.
#include "data/common_palette/common_palette.h"
#include "data/common_palette/palette_read_context.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"

cDatabase g_Database;
cVector<AnimSteps> g_AnimeSteps;
cVector<AnimSteps> g_EffectSteps;
cVector<CharaEffectRow> g_CharaEffectRows;
cVector<CharaEffectRow> g_CharaEffectRowsRev;
cVector<ScrEffectRow> g_ScrEffectRows;
cVector<ScrEffectRow> g_ScrEffectRowsRev;

cSystemData g_SystemData;
cVector<std::string> g_FontFaces = BuildFontFaces();

cWorldMapData g_WorldMapData;

cCommonPalette g_CommonPalette;
// The stage palette's lists are the stage data's own; their addresses do not
// depend on which globals are made first.
cPaletteReadContext g_PaletteReadContext{
    g_CommonPalette.Lists(),
    {&g_StageData.m_PaletteBlocks, &g_StageData.m_PaletteCharas, &g_StageData.m_PaletteItems}};
