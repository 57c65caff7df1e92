// Building a character's running flows from stored flows: one instance per
// command with its length, speeds and the preparation of its kind, and the
// schedule of the animations that the commands name.
#include <algorithm>
#include <cstdint>

#include "data/database/runtime_tables.h"
#include "data/flow/command_info.h"
#include "data/stage/stage_data.h"
#include "flow/command_table.h"
#include "play/chara_base.h"
#include "platform/base/wrap.h"
#include "platform/base/log.h"

namespace {

// The target point of a movement: cell × 32 + dots on each axis, negated for
// a character facing right on the axes that the movement mirrors.
void PrepareTargetPoint(cCommand& command, const cEdMove& move, std::int32_t facing) {
    std::int32_t x = move.m_nCellX * 32 + move.m_nDotX;
    std::int32_t y = move.m_nCellY * 32 + move.m_nDotY;
    if (facing == 1 && move.m_bMirrorX) x = -x;
    if (facing == 1 && move.m_bMirrorY) y = -y;
    command.m_nTargetX = x;
    command.m_nTargetY = y;
}

// 円移動: the radius and both angles in units of sub-steps, and the speed
// from the length or the length from the speed over the span of the angles.
void PrepareCircle(cCommand& command, const cEdMove& move, std::int32_t facing, std::int32_t copy) {
    const std::int64_t n = g_StageData.m_nSubSteps;
    std::int64_t half = 0;
    if (facing == 1) {
        if (move.m_bMirrorX) {
            command.m_nDirCode = static_cast<std::int8_t>(command.m_nDirCode ^ 1);
            half = 180;
        }
        if (move.m_bMirrorY) command.m_nDirCode = static_cast<std::int8_t>(command.m_nDirCode ^ 1);
    }
    const std::int64_t radius = std::clamp<std::int64_t>(move.m_nRadiusStep * static_cast<std::int64_t>(copy) + move.m_nRadius, 0, 20);
    command.m_nRadius = SaturateInt32(radius * 16 * n);
    const std::int64_t start = (half + move.m_nAngleStep * static_cast<std::int64_t>(copy) + move.m_nAngle) * n;
    const std::int64_t end = (half + move.m_nDistanceStep * static_cast<std::int64_t>(copy) + move.m_nDistance) * n;
    command.m_nStartAngle = SaturateInt32(start);
    command.m_nEndAngle = SaturateInt32(end);
    const double span = static_cast<double>(move.m_nAngle >= move.m_nDistance ? start - end : end - start);
    const double subSteps = g_StageData.m_dSubSteps;
    if (move.m_nSpeedMode == 1) {
        command.m_nLength = command.m_dSpeed == 0 ? 0 : ClampLength(span / command.m_dSpeed / subSteps);
    } else if (move.m_nSpeedMode == 0) {
        // A length of 0 or less runs once: the whole span in that one step.
        command.m_dSpeed = span / (command.m_nLength > 0 ? command.m_nLength : 1) / subSteps;
    }
}

// The length of an animation in frames: its frame times up to its end frame.
std::int64_t AnimeFrames(const AnimSteps& steps) {
    std::int64_t frames = 0;
    for (const AnimFrame& step : steps) {
        if (step.nPattern < 0) break;
        frames += step.nDuration;
    }
    return std::max<std::int64_t>(frames, 0);
}

// Every animation a command names is scheduled to end as its command starts:
// a command starts once the waiting commands before it have run, each at
// least one step; what does not fit before it is skipped.
void BuildAnimSchedule(cFlow& flow) {
    flow.m_AnimSchedule.clear();
    const std::int64_t n = g_StageData.m_nSubSteps;
    std::int64_t start = 0;
    for (const cCommand& command : flow.m_Commands) {
        const cEdCommand& stored = *command.m_pEdCommand;
        if (stored.m_nAnime > 0 && static_cast<std::size_t>(stored.m_nAnime) < g_AnimeSteps.size()) {
            const std::int64_t frames = AnimeFrames(g_AnimeSteps[static_cast<std::size_t>(stored.m_nAnime)]);
            std::int64_t begin = start - frames * n;
            std::int64_t skip = 0;
            if (begin < 0) {
                skip = -begin;
                begin = 0;
            }
            const bool ownAnimation =
                IsCharaCommand(stored) && (stored.m_nType == kCmdJump || stored.m_nType == kCmdSword);
            flow.m_AnimSchedule.push_back(cAnimSchedule{SaturateInt32(begin), stored.m_nAnime, SaturateInt16(skip),
                                                        SaturateInt16(frames), SaturateInt16(stored.m_nTime * 6LL),
                                                        ownAnimation ? 0 : 1});
        }
        if (stored.m_bNoWait == 0) start += std::max(command.m_nLength, 1);
    }
}

}  // namespace

void cCharaBase::AddFlows(const cVector<cEdFlow>& flows, std::int32_t facing, bool insert, std::int32_t index) {
    const std::size_t k = flows.size();
    cVector<cEdFlow>& stored = m_Def.m_FlowList;
    std::size_t base = 0;
    if (!insert) {
        // The running flows point into m_Def: a list of another owner is
        // copied there first.
        if (&flows != &stored) stored = flows;
        m_Flows.assign(k, cFlow{});
    } else {
        // Copied first: flows may be a list of this character's own.
        const cVector<cEdFlow> added = flows;
        base = index >= 0 && static_cast<std::size_t>(index) < stored.size() ? static_cast<std::size_t>(index)
                                                                              : stored.size();
        stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(base), added.begin(), added.end());
        m_Flows.insert(m_Flows.begin() + static_cast<std::ptrdiff_t>(base), k, cFlow{});
    }
    const std::int64_t n = g_StageData.m_nSubSteps;
    const std::int32_t copy = m_nCopyIndex;
    for (std::size_t f = 0; f < k; ++f) {
        cFlow& flow = m_Flows[base + f];
        cEdFlow& ed = stored[base + f];
        flow.m_nNo = static_cast<std::int32_t>(base + f);
        flow.Link(ed);
        flow.m_nKey = m_nNextFlowKey;
        m_nNextFlowKey = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nNextFlowKey) + 1);
        flow.m_Commands.assign(ed.m_CommandList.size(), cCommand{});
        for (std::size_t c = 0; c < ed.m_CommandList.size(); ++c) {
            cEdCommand& edCommand = ed.m_CommandList[c];
            cCommand& command = flow.m_Commands[c];
            command.m_pEdCommand = &edCommand;
            command.m_nLength =
                SaturateInt32((edCommand.m_nTimeStep * static_cast<std::int64_t>(copy) + edCommand.m_nTime) * 6 * n);
            if (const cEdMove* move = edCommand.m_pMove.get()) {
                command.m_dSpeed = (move->m_nSpeedStep * copy + move->m_nSpeed) * 0.1 / g_StageData.m_dSubSteps;
                command.m_dMaxSpeed = move->m_nMaxSpeed * 0.1 / g_StageData.m_dSubSteps;
                command.m_nDirCode = static_cast<std::int8_t>(move->m_nDirection);
            }
            if (!IsCharaCommand(edCommand)) {
                Log("Character \"%s\", flow %d: command %d of type %d is %s; it runs as no command",
                    m_Def.m_strName.c_str(), flow.m_nNo, static_cast<std::int32_t>(c), edCommand.m_nType,
                    edCommand.IsItem() ? "an item command" : "outside the command table");
                continue;
            }
            PrepareCommand(command, edCommand, facing);
        }
        BuildAnimSchedule(flow);
    }
    // Appending may have moved the stored flows of every earlier flow too.
    RelinkFlows();
}

void cCharaBase::PrepareCommand(cCommand& command, cEdCommand& stored, std::int32_t facing) {
    const std::int32_t copy = m_nCopyIndex;
    const cEdMove* move = stored.m_pMove.get();
    switch (stored.m_nType) {
        case kCmdStraightMove:
            if (!move) break;
            command.m_nAngle = move->m_nAngleStep * copy + move->m_nAngle;
            if (move->m_bMirrorAngle && facing == 1) command.m_nAngle = 360 - command.m_nAngle;
            if (move->m_nMoveMode == 1) PrepareTargetPoint(command, *move, facing);
            command.CalcMoveSpeed(copy);
            break;
        case kCmdGroundTurnMove:
        case kCmdAvoidOffscreenMove:
            if (move) command.CalcMoveSpeed(copy);
            break;
        case kCmdCircleMove:
            if (move) PrepareCircle(command, *move, facing, copy);
            break;
        case kCmdChargeMove:
        case kCmdHomingMove:
            if (!move) break;
            PrepareTargetPoint(command, *move, facing);
            command.CalcMoveSpeed(copy);
            if (stored.m_nType == kCmdHomingMove) {
                const std::int64_t radius = move->m_nRadiusStep * static_cast<std::int64_t>(copy) + move->m_nRadius;
                command.m_nRadius = SaturateInt32(radius * g_StageData.m_nSubSteps);
            }
            break;
        case kCmdJump: {
            const auto height = static_cast<std::int8_t>(VecAt(stored.m_Params, 2));
            command.m_dSpeed = JumpSpeedHbl(height);
            stored.m_nTime = SaturateInt16(JumpTime(height));
            command.m_nLength = SaturateInt32(stored.m_nTime * static_cast<std::int64_t>(g_StageData.m_nSubSteps) * 6);
            break;
        }
        default:
            break;
    }
}
