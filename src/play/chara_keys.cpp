// Key conditions of flows over the key-change logs of the input: the
// sequence of a flow, one condition at a time position, the state of one
// key, and the edge mark that starts a flow once per press.
//
// A key's log lists its runs (pressed or not, frames) newest first. A time
// position in it is a run and the frames left in that run: stepping back
// (older) uses the frames up, a position with none left lies at the start
// of the next older run; stepping forward goes the other way, never past
// the newest run.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/input.h"
#include "play/chara_base.h"
#include "platform/base/wrap.h"
#include "play/play_scene.h"

namespace {

const KeyLogPair kBlankRun{};

// 10 direction logs, then 9 button logs.
const cVector<KeyLogPair>& KeyLog(const cInput& input, std::int32_t key) {
    return key < 10 ? input.m_DirLog[key] : input.m_ButtonLog[key - 10];
}

const KeyLogPair& RunAt(const cVector<KeyLogPair>& log, std::int32_t run) {
    return static_cast<std::size_t>(run) < log.size() ? log[static_cast<std::size_t>(run)] : kBlankRun;
}

// The direction logs that trade places in a mirrored condition while the
// character faces left: left and right, and the diagonals with them.
constexpr std::uint8_t kMirroredKey[kKeyEntryCount] = {0, 2, 1, 3, 4, 7, 8, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

bool IsRequirement(std::uint8_t requirement) { return requirement == 1 || requirement == 2; }

// Mode 0: every key asked for holds; 1: at least one; 2: exactly one.
bool ModeHolds(std::uint8_t mode, std::int32_t holds, std::int32_t fails) {
    switch (mode) {
        case 0: return fails == 0;
        case 1: return holds >= 1;
        case 2: return holds == 1;
        default: return false;
    }
}

}  // namespace

bool cCharaBase::KeyStateMatches(const KeyLogPair& run, std::int32_t left, std::uint8_t requirement,
                                 const cKeyRequirements& condition) {
    if (requirement == 1)
        return run.bPressed != 0 &&
               (condition.anyTime ? left > 0 : condition.minTime <= left && left <= condition.maxTime);
    if (requirement == 2) return run.bPressed == 0 && left > 0;
    return false;
}

void cCharaBase::ReadKeyRequirements(const cEdKeyCondition& condition, cKeyRequirements& out) {
    out.count = 0;
    out.mode = condition.m_nMode;
    out.anyTime = condition.m_bAnyTime;
    out.mirror = condition.m_bMirror;
    out.minTime = condition.m_nMinTime;
    out.maxTime = condition.m_nMaxTime;
    for (std::int32_t k = 0; k < kKeyEntryCount; ++k) {
        const std::uint8_t requirement = VecAt(condition.m_Keys, k);
        if (!IsRequirement(requirement)) continue;
        out.keys[out.count] = static_cast<std::uint8_t>(k);
        out.requirements[out.count] = requirement;
        ++out.count;
    }
}

bool cCharaBase::MatchKeyCondition(const cKeyRequirements& condition, const KeyPositions& positions, bool mirrored,
                                   std::int32_t& matchedLeft) {
    std::int32_t holds = 0, fails = 0;
    std::int32_t fewest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t i = 0; i < condition.count; ++i) {
        const KeyLogPos& position = positions[mirrored ? kMirroredKey[condition.keys[i]] : condition.keys[i]];
        const KeyLogPair& run = position.runs ? position.runs[position.run] : kBlankRun;
        if (KeyStateMatches(run, position.left, condition.requirements[i], condition)) {
            ++holds;
            fewest = std::min(fewest, position.left);
            if (condition.mode == 1) break;
        } else {
            ++fails;
        }
    }
    matchedLeft = holds > 0 ? fewest : 0;
    return ModeHolds(condition.mode, holds, fails);
}

cCharaBase::KeyLogPos cCharaBase::NewestKeyLogPos(const cInput& input, std::int32_t key) {
    const cVector<KeyLogPair>& log = KeyLog(input, key);
    if (log.empty()) return KeyLogPos{nullptr, 0, 0, 0};
    return KeyLogPos{log.data(), std::min<std::int32_t>(31, static_cast<std::int32_t>(log.size()) - 1), 0,
                     log.front().nFrames};
}

void cCharaBase::StepKeyLogs(KeyPositions& positions, const std::uint8_t* keys, std::int32_t keyCount,
                             std::int64_t frames, bool back) {
    for (std::int32_t i = 0; i < keyCount; ++i) {
        KeyLogPos& position = positions[keys[i]];
        const KeyLogPair* runs = position.runs;
        std::int32_t run = position.run;
        std::int64_t left = position.left;
        if (back) {
            left -= frames;
            while (left <= 0 && run < position.oldest) left += runs[++run].nFrames;
        } else {
            left += frames;
            while (run > 0 && left > runs[run].nFrames) left -= runs[run--].nFrames;
        }
        position.run = run;
        position.left = SaturateInt32(left);
    }
}

namespace {

// The positions of one sequence check at its time offset t (frames back from
// now). Stepping is the same at once as frame by frame, so a key's position
// is brought to t only when a condition asks for it, and keys no condition
// asks for never move.
class KeyWalk {
public:
    KeyWalk(const cInput& input, bool facesLeft) : m_Input(input), m_bFacesLeft(facesLeft) {}

    std::int64_t t = 0;

    bool Match(const cKeyRequirements& condition, std::int32_t& matchedLeft) {
        const bool mirrored = condition.mirror && m_bFacesLeft;
        Bring(condition, mirrored);
        return cCharaBase::MatchKeyCondition(condition, m_Positions, mirrored, matchedLeft);
    }

    // The tries 1..tolerance, each a frame further back: true at the first
    // that matches (t stands there), else t stands at the last. Between two
    // changes of a key's state every try gives the same answer, so only
    // the frames where one of the condition's keys changes are tried.
    bool SearchBack(const cKeyRequirements& condition, std::int32_t tolerance, std::int32_t& matchedLeft) {
        const std::int64_t start = t;
        std::int64_t tried = 0;
        for (;;) {
            const std::int64_t next = NextChange(condition, condition.mirror && m_bFacesLeft);
            if (tried + next > tolerance) {
                t = start + tolerance;
                return false;
            }
            tried += next;
            t = start + tried;
            if (Match(condition, matchedLeft)) return true;
        }
    }

private:
    void Bring(const cKeyRequirements& condition, bool mirrored) {
        for (std::int32_t i = 0; i < condition.count; ++i) {
            const std::uint8_t key = mirrored ? kMirroredKey[condition.keys[i]] : condition.keys[i];
            if (!(m_Ready & (1u << key))) {
                m_Positions[key] = cCharaBase::NewestKeyLogPos(m_Input, key);
                m_At[key] = 0;
                m_Ready |= 1u << key;
            }
            if (const std::int64_t frames = t - m_At[key]; frames != 0) {
                cCharaBase::StepKeyLogs(m_Positions, &key, 1, frames > 0 ? frames : -frames, frames > 0);
                m_At[key] = t;
            }
        }
    }

    // Frames back to the next place where a key of the condition may hold
    // otherwise: its run ends (or, in the oldest run, no frames are left),
    // or its frames left cross the bounds of the condition's duration.
    std::int64_t NextChange(const cKeyRequirements& condition, bool mirrored) const {
        std::int64_t next = std::numeric_limits<std::int64_t>::max() / 2;
        for (std::int32_t i = 0; i < condition.count; ++i) {
            const std::uint8_t key = mirrored ? kMirroredKey[condition.keys[i]] : condition.keys[i];
            const std::int64_t left = m_Positions[key].left;
            if (left > 0) next = std::min(next, left);
            if (condition.requirements[i] == 1 && !condition.anyTime) {
                if (left > condition.maxTime) next = std::min<std::int64_t>(next, left - condition.maxTime);
                if (left >= condition.minTime) next = std::min<std::int64_t>(next, left - condition.minTime + 1);
            }
        }
        return next;
    }

    const cInput& m_Input;
    const bool m_bFacesLeft;
    // A key's position and offset are set when it is first brought.
    cCharaBase::KeyPositions m_Positions;
    std::int64_t m_At[kKeyEntryCount];
    std::uint32_t m_Ready = 0;
};

}  // namespace

bool cCharaBase::KeySequenceHolds(const cFlow& flow) const {
    const std::int32_t count = static_cast<std::int32_t>(flow.m_KeyReqs.size());
    if (count == 0) return true;
    const cCharaBase* current = PlayScene().m_pCurChara;
    const std::int32_t tolerance = flow.m_pEdFlow ? flow.m_pEdFlow->m_nKeyTolerance : 0;
    KeyWalk walk(VecAt(g_Input, 0), current && !current->m_bFaceRight);
    for (std::int32_t i = count - 1; i >= 0; --i) {
        const cKeyRequirements& condition = flow.m_KeyReqs[static_cast<std::size_t>(i)];
        std::int32_t matchedLeft = 0;
        if (!walk.Match(condition, matchedLeft)) {
            // The newest condition holds now or never; an earlier one may
            // have ended up to the tolerance before the later one began, or
            // the frame after it began.
            if (i == count - 1 || tolerance == 0) return false;
            if (!walk.SearchBack(condition, tolerance, matchedLeft)) {
                walk.t -= tolerance + 1;
                if (!walk.Match(condition, matchedLeft)) return false;
            }
        }
        if (i == 0) return true;
        walk.t += matchedLeft;
    }
    return true;
}

std::int32_t cCharaBase::CheckKeyConditions(cFlow& flow) {
    if (flow.m_KeyReqs.empty()) return 1;
    if (flow.m_pEdFlow && flow.m_pEdFlow->m_bKeyContinuous) return KeySequenceHolds(flow) ? 1 : 0;
    if (!KeySequenceHolds(flow)) {
        flow.m_bKeyHeld = 0;
        return 0;
    }
    std::int32_t result = 1;
    if (flow.m_bKeyHeld) {
        // Still held from the last pass: no new start, and the flow's run
        // group stays taken for this step.
        result = 0;
        if (flow.Trigger() == 0 && flow.RunGroup() != 0) {
            cCharaBase* current = PlayScene().m_pCurChara;
            VecAt((current ? *current : *this).m_GroupRunning, flow.RunGroup()) = 1;
            VecAt(m_GroupEnded, flow.RunGroup()) = 1;
            m_bGroupEnded = 1;
        }
    }
    flow.m_bKeyHeld = 1;
    return result;
}

std::int32_t cCharaBase::FirstKeyDir(const cInput& input) {
    for (std::int32_t key = 0; key < 10; ++key)
        if (RunAt(input.m_DirLog[key], 0).bPressed) return key;
    return 0;
}

bool cCharaBase::KeyConditionHoldsNow(const cInput& input, const cEdKeyCondition& condition) {
    std::int32_t holds = 0, fails = 0;
    const std::int32_t keys = std::min<std::int32_t>(kKeyEntryCount, static_cast<std::int32_t>(condition.m_Keys.size()));
    for (std::int32_t k = 0; k < keys; ++k) {
        const std::uint8_t requirement = condition.m_Keys[static_cast<std::size_t>(k)];
        if (!IsRequirement(requirement)) continue;
        if ((RunAt(KeyLog(input, k), 0).bPressed != 0) == (requirement == 1))
            ++holds;
        else
            ++fails;
    }
    return ModeHolds(condition.m_nMode, holds, fails);
}
