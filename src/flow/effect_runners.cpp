#include "flow/effects.h"

#include "data/database/runtime_tables.h"
#include "host/crt.h"

namespace {

// The two runners differ in their rows and in how they compare the value
// with the end of its interval; starting, restarting and what follows the
// end are one rule for both.
template <class Row>
using RowAt = Row& (*)(cVector<Row>&, std::int32_t);

template <class Runner, class Row>
void StartRunner(Runner& runner, RowAt<Row> at, cVector<Row>& normal, cVector<Row>& reversed, std::int32_t number,
                 std::int32_t mode, std::int32_t loop) {
    runner.CopyRow(at(mode == 1 ? reversed : normal, number));
    runner.m_nMode = mode;
    runner.m_bLoop = loop;
    runner.m_bReversed = mode == 1;
    runner.m_nCounter = 0;
}

template <class Runner, class Row>
void RestartRunner(Runner& runner, RowAt<Row> at, cVector<Row>& normal, cVector<Row>& reversed) {
    if (runner.m_nMode == 2) runner.m_bReversed = !runner.m_bReversed;
    runner.CopyRow(at(runner.m_bReversed ? reversed : normal, runner.m_nNumber));
    runner.m_nCounter = 0;
}

// What both rows hold: the number, the record and the value with its step
// and extras.
template <class Runner, class Row>
void CopyCommonRow(Runner& runner, const Row& row) {
    runner.m_nNumber = row.nNumber;
    runner.m_pRecord = row.pRecord;
    runner.m_dCurrent = row.dCurrent;
    runner.m_dStep = row.dStep;
    runner.m_nExtra1 = row.nExtra1;
    runner.m_nExtra2 = row.nExtra2;
}

// At the end of the interval: a looping effect, or the forward half of
// 往復, starts again (0); anything else is over (1).
template <class Runner>
std::int32_t EndOfInterval(Runner& runner) {
    if (runner.m_bLoop || (runner.m_nMode == 2 && !runner.m_bReversed)) {
        runner.Restart();
        return 0;
    }
    return 1;
}

}  // namespace

void cCharaEffect::CopyRow(const CharaEffectRow& row) {
    CopyCommonRow(*this, row);
    m_nStart = row.nStart;
    m_nEnd = row.nEnd;
}

void cCharaEffect::Start(std::int32_t number, std::int32_t mode, std::int32_t loop) {
    StartRunner(*this, &CharaEffectRowAt, g_CharaEffectRows, g_CharaEffectRowsRev, number, mode, loop);
}

void cCharaEffect::Restart() { RestartRunner(*this, &CharaEffectRowAt, g_CharaEffectRows, g_CharaEffectRowsRev); }

std::int32_t cCharaEffect::Step() {
    if (m_nEnd < m_nStart) {
        m_dCurrent -= m_dStep;
        if (m_dCurrent >= m_nEnd) return 0;
    } else {
        m_dCurrent += m_dStep;
        if (m_dCurrent <= m_nEnd) return 0;
    }
    return EndOfInterval(*this);
}

void cScrEffect::CopyRow(const ScrEffectRow& row) { CopyCommonRow(*this, row); }

void cScrEffect::Start(std::int32_t number, std::int32_t mode, std::int32_t loop) {
    StartRunner(*this, &ScrEffectRowAt, g_ScrEffectRows, g_ScrEffectRowsRev, number, mode, loop);
}

void cScrEffect::Restart() { RestartRunner(*this, &ScrEffectRowAt, g_ScrEffectRows, g_ScrEffectRowsRev); }

std::int32_t cScrEffect::Step(std::int32_t from, std::int32_t to, double step) {
    if (to < from) {
        m_dCurrent -= step;
        if (crt::DoubleToInt(m_dCurrent) >= to) return 0;
    } else {
        m_dCurrent += step;
        if (crt::DoubleToInt(m_dCurrent) <= to) return 0;
    }
    return EndOfInterval(*this);
}
