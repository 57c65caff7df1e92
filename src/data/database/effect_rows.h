// The prepared rows of character and screen effects.
//
// Every effect of the two databases is prepared twice at start-up, once as
// stored and once reversed; a running effect copies the row it needs and adds
// its own play state (mode, loop, which row is in use, a counter). Time
// counting kinds advance their value by 1/6 a frame up to the run time T;
// the other kinds interpolate from the start value p1 to the end value p2
// over T x 6 frames.
#pragma once

#include <cstdint>

#include "data/database/database_records.h"

struct ScrEffectRow {
    std::int16_t nNumber = 0;  // effect number in its database
    cScrEffectData* pRecord = nullptr;  // in the loaded list, or in its reversed copy
    double dCurrent = 0;
    double dStep = 0;
    // By kind: offsets X and Y (move), position and direction (shake), wave
    // phase 0..359 (waves), blink counter and hidden flag (blink).
    std::int32_t nExtra1 = 0;
    std::int32_t nExtra2 = 0;

    friend bool operator==(const ScrEffectRow&, const ScrEffectRow&) = default;
};

struct CharaEffectRow {
    std::int32_t nNumber = 0;
    cCharaEffectData* pRecord = nullptr;
    std::int32_t nStart = 0;  // the interval of the current value
    std::int32_t nEnd = 0;
    double dCurrent = 0;
    double dStep = 0;
    std::int32_t nExtra1 = 0;
    std::int32_t nExtra2 = 0;

    friend bool operator==(const CharaEffectRow&, const CharaEffectRow&) = default;
};

// Fill row from effect number of the screen (character) effect database: the
// record of the normal list, or of the reversed copy with its start and end
// values exchanged. Kinds outside 1..13 (1..16) keep only number and record.
void PrepareScrEffect(ScrEffectRow& row, std::int32_t number, bool reversed);
void PrepareCharaEffect(CharaEffectRow& row, std::int32_t number, bool reversed);

// Checked access to the prepared rows.
ScrEffectRow& ScrEffectRowAt(cVector<ScrEffectRow>& rows, std::int32_t index);
CharaEffectRow& CharaEffectRowAt(cVector<CharaEffectRow>& rows, std::int32_t index);
