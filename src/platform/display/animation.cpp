#include "platform/display/animation.h"

#include "platform/base/log.h"

void cAnimation::Build(const AnimSteps* const* tables) {
    if (!tables) return;
    m_Sequences.clear();
    for (const AnimSteps* const* table = tables; *table; ++table) {
        AnimSteps& sequence = m_Sequences.emplace_back();
        for (const AnimFrame& step : **table) {
            sequence.push_back(step);
            if (step.nPattern < 0) break;
        }
        // Every step but the end step is followed by another, so a table
        // without one holds its last step rather than running off its end.
        if (sequence.empty() || sequence.back().nPattern >= 0) {
            Log("cAnimation: a step table without an end step holds its last step");
            sequence.push_back({-1, 0, 0});
        }
    }
    m_nSequence = m_nStep = m_nTick = 0;
}

bool cAnimation::Set(std::int32_t sequence, bool force) {
    if (!force && !m_Sequences.empty() && VecAt(VecAt(m_Sequences, m_nSequence), m_nStep).bNoInterrupt) return false;
    m_nSequence = sequence;
    m_nStep = 0;
    m_nTick = 0;
    return true;
}

bool cAnimation::Change(std::int32_t sequence, bool force) {
    if (sequence == m_nSequence) return true;
    return Set(sequence, force);
}

std::int32_t cAnimation::Update() {
    if (m_Sequences.empty()) return 0;
    AnimSteps& sequence = VecAt(m_Sequences, m_nSequence);
    const AnimFrame& step = VecAt(sequence, m_nStep);
    // An end step is never left by ticking: an ended sequence keeps handing
    // back its end code, and a sequence of nothing but its end step stays
    // at that step instead of stepping off either end.
    if (step.nPattern < 0) return step.nPattern;
    if (++m_nTick >= step.nDuration) {
        m_nTick = 0;
        ++m_nStep;
        const AnimFrame end = VecAt(sequence, m_nStep);
        switch (end.nPattern) {
            case -3: Set(end.nDuration, true); break;
            case -2: m_nStep = 0; break;
            case -1: --m_nStep; break;
            default: break;
        }
    }
    return GetPattern();
}

std::int32_t cAnimation::GetPattern() const {
    if (m_Sequences.empty()) return 0;
    return VecAt(VecAt(m_Sequences, m_nSequence), m_nStep).nPattern;
}
