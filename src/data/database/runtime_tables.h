// The tables built from the databases once at start-up: the step tables of
// every animation and effect animation, in the step form of the sprite
// animation, and the prepared rows of every character and screen effect,
// normal and reversed.
#pragma once

#include "data/database/database_records.h"
#include "data/database/effect_rows.h"
#include "platform/display/animation.h"

extern cVector<AnimSteps> g_AnimeSteps;  // one per entry of g_Database.m_Animes
extern cVector<AnimSteps> g_EffectSteps;  // one per entry of g_Database.m_Effects
extern cVector<CharaEffectRow> g_CharaEffectRows;
extern cVector<CharaEffectRow> g_CharaEffectRowsRev;
extern cVector<ScrEffectRow> g_ScrEffectRows;
extern cVector<ScrEffectRow> g_ScrEffectRowsRev;

// Each frame k becomes (pattern, time x 6, flag), then one end step. Entry 0
// (none) shows its frames for no time, uninterruptible, and loops (-2, 0, 1);
// every other entry ends with (-4, 0, 0), which the animation hands back to
// its user as "finished". An animation's flag is 0 up to its first frame
// marked no-interrupt and 1 from there on; effect frames have no flag.
void BuildAnimeTables(cVector<AnimSteps>& out);
// The steps of one animation in that form, ended by (endCode, 0, 0): the
// database's own end code, or a loop (-2) for the animations of a set.
void BuildAnimeSteps(const cAnimeData& anime, std::int32_t endCode, AnimSteps& steps);
void BuildEffectTables(cVector<AnimSteps>& out);
// Both tables sized to the effect list (rows already there kept, new rows
// zeroed), then row i prepared from effect i, normal and reversed. The
// reversed copies of the lists must be made first.
void BuildCharaEffectTables(cVector<CharaEffectRow>& normal, cVector<CharaEffectRow>& reversed);
void BuildScrEffectTables(cVector<ScrEffectRow>& normal, cVector<ScrEffectRow>& reversed);

// The effect lists copied into their reversed lists, then the prepared rows
// of both kinds of effect built into the globals above.
void BuildEffectRows();
// Start-up's part: the two step tables, then the effect rows.
void BuildRuntimeTables();
