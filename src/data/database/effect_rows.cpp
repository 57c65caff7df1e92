#include "data/database/effect_rows.h"

#include <cstdlib>
#include <utility>

#include "data/database/database.h"

namespace {

// The frames an effect runs: T x 6, T below 1 counted as 1 (the step is a
// division by it). Computed in doubles, which hold every such product.
double RunFrames(std::int32_t time) { return static_cast<double>(time < 1 ? 1 : time) * 6.0; }

double Distance(std::int32_t from, std::int32_t to) {
    return static_cast<double>(std::llabs(static_cast<long long>(to) - from));
}

// Screen kinds that count time: move (1), the shakes (2, 3) and blink (8).
bool ScrCountsTime(std::int32_t kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 8; }
// Character kinds that count time: blink (6) and translucency (14).
bool CharaCountsTime(std::int32_t kind) { return kind == 6 || kind == 14; }

}  // namespace

// m_Params holds T first, then p1 to p4.
void PrepareScrEffect(ScrEffectRow& row, std::int32_t number, bool reversed) {
    cScrEffectData& record = VecAt(reversed ? g_Database.m_ScrEffectsRev : g_Database.m_ScrEffects, number);
    row.nNumber = static_cast<std::int16_t>(number);
    row.pRecord = &record;
    const std::int32_t kind = record.m_nType;
    if (kind < 1 || kind > 13) return;

    std::int32_t* p = record.m_Params;
    // A time-counting kind has no start and end values but the move's two
    // positions; their interval is always 0 to T.
    if (reversed) {
        if (kind == 1) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        } else if (!ScrCountsTime(kind)) {
            std::swap(p[1], p[2]);
        }
    }
    if (ScrCountsTime(kind)) {
        row.dCurrent = 0;
        row.dStep = 1.0 / 6.0;
        row.nExtra1 = kind == 1 ? p[1] : 0;
        row.nExtra2 = kind == 1 ? p[2] : 0;
        return;
    }
    row.dCurrent = p[1];
    row.dStep = Distance(p[1], p[2]) / RunFrames(p[0]);
    if (kind == 6 || kind == 7) row.nExtra1 = 0;  // the wave phase
}

void PrepareCharaEffect(CharaEffectRow& row, std::int32_t number, bool reversed) {
    cCharaEffectData& record = VecAt(reversed ? g_Database.m_CharaEffectsRev : g_Database.m_CharaEffects, number);
    row.nNumber = number;
    row.pRecord = &record;
    const std::int32_t kind = record.m_nType;
    if (kind < 1 || kind > 16) return;

    std::int32_t* p = record.m_Params;
    if (reversed && !CharaCountsTime(kind)) std::swap(p[1], p[2]);
    if (CharaCountsTime(kind)) {
        row.dCurrent = 0;
        row.dStep = 1.0 / 6.0;
        row.nStart = 0;
        row.nEnd = p[0] < 1 ? 1 : p[0];
        row.nExtra1 = 0;
        row.nExtra2 = 0;
        return;
    }
    row.nStart = p[1];
    row.nEnd = p[2];
    row.dCurrent = p[1];
    row.dStep = Distance(p[1], p[2]) / RunFrames(p[0]);
    if (kind == 4 || kind == 5) row.nExtra1 = 0;  // the wave phase
}

ScrEffectRow& ScrEffectRowAt(cVector<ScrEffectRow>& rows, std::int32_t index) { return VecAt(rows, index); }
CharaEffectRow& CharaEffectRowAt(cVector<CharaEffectRow>& rows, std::int32_t index) { return VecAt(rows, index); }
