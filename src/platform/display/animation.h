// Sprite animation steps.
//
// A sequence is a run of steps ended by one whose pattern is negative; that
// end step's pattern says what follows: -1 hold the last step, -2 loop to
// step 0, -3 switch to the sequence named in the end step's duration, any
// other negative value: the sequence has ended (the database tables end their
// animations with -4).
#pragma once

#include <cstdint>

#include "platform/base/checked.h"

struct AnimFrame {
    std::int32_t nPattern = 0;   // pattern to draw; negative: the end code
    std::int32_t nDuration = 0;  // ticks the step lasts; in a -3 end step, the next sequence
    std::uint8_t bNoInterrupt = 0;  // 1: while this step shows, only a forced set changes the sequence

    friend bool operator==(const AnimFrame&, const AnimFrame&) = default;
};

// A step table: steps up to an end step.
using AnimSteps = cVector<AnimFrame>;

// Plays one of a set of sequences, a tick at a time.
class cAnimation {
public:
    // tables: a list of step tables ended by a null entry; a null list
    // changes nothing. Each table gives one sequence: its steps up to and
    // including the first end step after step 0 (a table whose step 0 ends
    // it gives that single step). The first sequence is then current.
    void Build(const AnimSteps* const* tables);
    // Refused (false) while the current step is marked no-interrupt, unless
    // forced; the sequence then starts again from step 0 even when it is
    // the one running.
    bool Set(std::int32_t sequence, bool force);
    // true at once for the running sequence; otherwise Set.
    bool Change(std::int32_t sequence, bool force);
    // One tick; the pattern to draw, or the end code of a sequence that has
    // ended (a negative value other than -1, -2, -3). 0 without sequences.
    std::int32_t Update();
    std::int32_t GetPattern() const;

    cVector<AnimSteps> m_Sequences;
    std::int32_t m_nSequence = 0, m_nStep = 0, m_nTick = 0;
};
