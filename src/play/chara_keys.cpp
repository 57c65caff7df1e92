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

std::int32_t ClampFrames(std::int64_t frames) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(frames, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool cCharaBase::KeyStateMatches(const KeyLogPair& run, std::int32_t left, std::uint8_t requirement,
                                 const cEdKeyCondition& condition) {
    if (requirement == 1)
        return run.bPressed != 0 &&
               (condition.m_bAnyTime ? left > 0 : condition.m_nMinTime <= left && left <= condition.m_nMaxTime);
    if (requirement == 2) return run.bPressed == 0 && left > 0;
    return false;
}

bool cCharaBase::MatchKeyCondition(const cInput& input, const cEdKeyCondition& condition,
                                   const KeyPositions& positions, bool mirrored, std::int32_t& matchedLeft) {
    std::int32_t holds = 0, fails = 0;
    std::int32_t fewest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t k = 0; k < kKeyEntryCount; ++k) {
        const std::uint8_t requirement = VecAt(condition.m_Keys, k);
        if (!IsRequirement(requirement)) continue;
        const std::int32_t key = mirrored ? kMirroredKey[k] : k;
        const KeyLogPos& position = positions[key];
        if (KeyStateMatches(RunAt(KeyLog(input, key), position.run), position.left, requirement, condition)) {
            ++holds;
            fewest = std::min(fewest, position.left);
            if (condition.m_nMode == 1) break;
        } else {
            ++fails;
        }
    }
    matchedLeft = holds > 0 ? fewest : 0;
    return ModeHolds(condition.m_nMode, holds, fails);
}

void cCharaBase::StepKeyLogs(const cInput& input, KeyPositions& positions, const std::uint8_t* keys,
                             std::int32_t keyCount, std::int32_t frames, bool back) {
    for (std::int32_t i = 0; i < keyCount; ++i) {
        const cVector<KeyLogPair>& log = KeyLog(input, keys[i]);
        const std::int32_t oldest = std::min<std::int32_t>(31, static_cast<std::int32_t>(log.size()) - 1);
        KeyLogPos& position = positions[keys[i]];
        std::int64_t left = position.left;
        if (back) {
            left -= frames;
            while (left <= 0 && position.run < oldest) {
                ++position.run;
                left += RunAt(log, position.run).nFrames;
            }
        } else {
            left += frames;
            while (position.run > 0 && left > RunAt(log, position.run).nFrames) {
                left -= RunAt(log, position.run).nFrames;
                --position.run;
            }
        }
        position.left = ClampFrames(left);
    }
}

bool cCharaBase::KeySequenceHolds(const cFlow& flow) const {
    const std::int32_t count = static_cast<std::int32_t>(flow.m_KeyConds.size());
    if (count == 0) return true;
    const cInput& input = VecAt(g_Input, 0);
    const cCharaBase* current = PlayScene().m_pCurChara;
    const bool facesLeft = current && !current->m_bFaceRight;
    const std::int32_t tolerance = flow.m_pEdFlow ? flow.m_pEdFlow->m_nKeyTolerance : 0;

    // Only the keys some condition asks for have positions that matter.
    bool asked[kKeyEntryCount] = {};
    for (const cEdKeyCondition* condition : flow.m_KeyConds) {
        if (!condition) return false;
        const bool mirrored = condition->m_bMirror && facesLeft;
        const std::size_t keys = std::min<std::size_t>(kKeyEntryCount, condition->m_Keys.size());
        for (std::size_t k = 0; k < keys; ++k)
            if (IsRequirement(condition->m_Keys[k])) asked[mirrored ? kMirroredKey[k] : k] = true;
    }
    std::uint8_t keys[kKeyEntryCount];
    std::int32_t keyCount = 0;
    KeyPositions positions;
    for (std::int32_t key = 0; key < kKeyEntryCount; ++key) {
        if (!asked[key]) continue;
        keys[keyCount++] = static_cast<std::uint8_t>(key);
        positions[key] = KeyLogPos{0, RunAt(KeyLog(input, key), 0).nFrames};
    }

    for (std::int32_t i = count - 1; i >= 0; --i) {
        const cEdKeyCondition& condition = *flow.m_KeyConds[static_cast<std::size_t>(i)];
        const bool mirrored = condition.m_bMirror && facesLeft;
        std::int32_t matchedLeft = 0;
        bool matches = MatchKeyCondition(input, condition, positions, mirrored, matchedLeft);
        if (!matches) {
            // The newest condition holds now or never; an earlier one may
            // have ended up to the tolerance before the later one began.
            if (i == count - 1 || tolerance == 0) return false;
            std::int32_t tried = 0;
            while (!matches && tried < tolerance) {
                StepKeyLogs(input, positions, keys, keyCount, 1, true);
                ++tried;
                matches = MatchKeyCondition(input, condition, positions, mirrored, matchedLeft);
            }
            if (!matches) {
                StepKeyLogs(input, positions, keys, keyCount, tried + 1, false);
                if (!MatchKeyCondition(input, condition, positions, mirrored, matchedLeft)) return false;
            }
        }
        if (i == 0) return true;
        StepKeyLogs(input, positions, keys, keyCount, matchedLeft, true);
    }
    return true;
}

std::int32_t cCharaBase::CheckKeyConditions(cFlow& flow) {
    if (flow.m_KeyConds.empty()) return 1;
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
