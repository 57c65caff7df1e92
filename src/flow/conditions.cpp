/*
 * Decides whether blocks, characters, items and flows may act, by judging their condition lists.
 * Each owner's check goes through CheckOwner, which handles empty and latched lists and leaves the
 * rest to CheckConditions; that walks the list and hands each entry it reaches to CheckCondition.
 * A status condition first fetches its operand with ReadOperand, then compares at the width of the
 * status. The latched flags live on the owners, and random operands advance the shared rand
 * sequence, so the order of the tests and the early exits are part of the behaviour.
 */
#include "flow/conditions.h"

#include "app/save_data.h"
#include "flow/status_table.h"
#include "host/crt.h"
#include "play/block_map.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

// Takes base times percent. For 5 % of 50 the product 250 becomes 2.5, then 3.0, and gives 3; -250
// gives -3.
std::int32_t Percent(std::int64_t product) {
    double value = static_cast<double>(product) * 0.01;
    value = value >= 0 ? value + 0.5 : value - 0.5;
    // The limits are tested before the cast, since converting a double outside the 32-bit range is
    // undefined. The lower limit is one further out because truncation still brings -2147483648.5
    // to INT32_MIN.
    if (value >= 2147483648.0) return INT32_MAX;
    if (value <= -2147483649.0) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

template <class T>
std::int32_t CompareStatus(T value, T base, const cEdCondition& condition, std::int32_t operand, std::int32_t min,
                           std::int32_t max) {
    // Only a percentage is clamped to the range; a plain operand goes straight to the narrowing
    // below, where 300 compared with an 8-bit status becomes 44.
    if (condition.m_bPercent) {
        operand = Percent(static_cast<std::int64_t>(base) * operand);
        ClampInt(&operand, min, max);
    }
    // Widened again with their signs, the two compare as they did at T.
    return CompareOp(value, static_cast<T>(operand), condition.m_nOp);
}

// An unknown scope gives null, which callers must test: ReadOperand then keeps 0, while
// CheckStatusCondition fails.
cVector<std::int32_t>* Variables(std::int32_t scope) {
    if (scope == 0) return &g_PlayData.m_CommonVars;
    if (scope == 1) return &PlayScene().m_StageVars;
    return nullptr;
}

// The three steps every owner takes: an empty list holds; a latched list
// holds without being judged; a list that holds sets the latched flag, with
// or without the latch option.
std::int32_t CheckOwner(cPlayScene& scene, const cVector<cEdCondition>& list, std::uint8_t mode,
                        std::uint8_t latchOption, std::uint8_t& latched, cCharaBase& object) {
    // An empty list returns before the flag is touched, so it never latches its owner.
    if (list.empty()) return 1;
    // Returning here also skips the random draws of the list. With the option off, a flag already
    // set is ignored and the list is judged again.
    if (latchOption && latched) return 1;
    if (!scene.CheckConditions(list, mode, object)) return 0;
    latched = 1;
    return 1;
}

cCharaBase& FirstPlayer() { return VecAt(Player, P1); }

}  // namespace

std::int32_t CompareByte(std::int8_t a, std::int8_t b, std::int32_t op) { return CompareOp(a, b, op); }
std::int32_t CompareShort(std::int16_t a, std::int16_t b, std::int32_t op) { return CompareOp(a, b, op); }

std::int32_t PercentInt(std::int32_t base, std::int32_t percent) {
    return Percent(static_cast<std::int64_t>(base) * percent);
}
std::int32_t PercentByte(std::int8_t base, std::int32_t percent) {
    return Percent(static_cast<std::int64_t>(base) * percent);
}
std::int32_t PercentShort(std::int16_t base, std::int32_t percent) {
    return Percent(static_cast<std::int64_t>(base) * percent);
}

void ClampByte(std::int8_t* value, std::int8_t min, std::int8_t max) {
    if (*value < min) *value = min;
    if (*value > max) *value = max;
}

// With min above max the second test decides, and the result is max whatever the value was.
std::int32_t ClampInt(std::int32_t* value, std::int32_t min, std::int32_t max) {
    if (*value < min) *value = min;
    if (*value > max) *value = max;
    return *value;
}

std::int32_t RandomOperand(std::int32_t min, std::int32_t max) {
    // For 2 to 5 the span is 4, so a draw of 10 gives 2 + 10 % 4 = 4.
    const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
    // Drawn before the span is tested, so that a zero span still uses up one number and later
    // draws keep their place in the sequence.
    const std::int64_t drawn = crt::rand();
    if (span == 0) return min;
    // For min 5 and max 2 the span is -2, and a draw of 7 leaves remainder 1, giving 6: reversed
    // limits can give a result outside both.
    return WrapInt(min + drawn % span);
}

bool ReadOperand(const cOperandSource& source, cCharaBase& self, std::int32_t& operand) {
    // Zeroed first, because several paths below return true without reading anything, and their
    // operand must then be 0.
    operand = 0;
    switch (source.m_nSource) {
        case 0: operand = source.m_nConstant; return true;
        case 1: operand = RandomOperand(source.m_nRandMin, source.m_nRandMax); return true;
        case 3:
            if (cVector<std::int32_t>* vars = Variables(source.m_nScope)) operand = VecAt(*vars, source.m_nIndex);
            return true;
        case 2: break;
        default: return true;
    }
    if (source.m_nObject == 2) {
        const cValueRef ref = SystemRef(source.m_nStatus);
        // An index without storage counts as a successful read of 0, unlike a missing target,
        // which returns false.
        if (!ref.m_pStorage) return true;
        operand = ref.Read();
        if (source.m_nStatus == kSysTime && PlayScene().m_bTimerStopped) operand = 0;
        if (source.m_nStatus == kSysLives && operand == kUnlimitedLives) operand = 0;
        return true;
    }
    if (source.m_nObject != 0 && source.m_nObject != 1) return true;
    cCharaBase* object = source.m_nObject == 0 ? &self : self.m_pTarget;
    if (!object) return false;
    if (source.m_nStatus == kStatusSight && object->m_nKind != 0) return false;
    const cValueRef ref = StatusRef(*object, source.m_nStatus, source.m_nIndex);
    if (!ref.m_pStorage) return true;
    operand = ref.Read();
    // Refreshed after the read, so the operand keeps the value from before the refresh.
    if (source.m_nStatus == kStatusStop) RefreshStopRate(*object);
    return true;
}

std::int32_t CompareStatusInt(std::int32_t value, std::int32_t base, const cEdCondition& condition,
                              std::int32_t operand, std::int32_t min, std::int32_t max) {
    return CompareStatus(value, base, condition, operand, min, max);
}
std::int32_t CompareStatusShort(std::int16_t value, std::int16_t base, const cEdCondition& condition,
                                std::int32_t operand, std::int32_t min, std::int32_t max) {
    return CompareStatus(value, base, condition, operand, min, max);
}
std::int32_t CompareStatusByte(std::int8_t value, std::int8_t base, const cEdCondition& condition,
                               std::int32_t operand, std::int32_t min, std::int32_t max) {
    return CompareStatus(value, base, condition, operand, min, max);
}

std::int32_t CheckStatusCondition(const cEdCondition& condition, cCharaBase& object) {
    // Filled by position, so the order here must follow the fields of cOperandSource.
    const cOperandSource source{condition.m_nSource,    condition.m_nValue,     condition.m_nRandMin,
                                condition.m_nRandMax,   condition.m_nSrcObject, condition.m_nSrcStatus,
                                condition.m_nSrcScope, condition.m_nSrcIndex};
    std::int32_t operand = 0;
    // The operand is read before the left side is examined, so a random source draws even when the
    // condition then fails for another reason.
    if (!ReadOperand(source, object, operand)) return 0;

    if (condition.m_nCompare == 1) {
        cVector<std::int32_t>* vars = Variables(condition.m_nScope);
        if (!vars) return 0;
        // Variables have no maximum to take a percentage of.
        if (condition.m_bPercent) operand = 0;
        return CompareOp(VecAt(*vars, condition.m_nVarIndex), operand, condition.m_nOp);
    }
    if (condition.m_nCompare != 0) return 0;

    const std::int32_t status = condition.m_nStatus;
    if (condition.m_nObject == 2) {
        const cValueRef ref = SystemRef(status);
        if (!ref.m_pStorage) return 0;
        const std::int32_t value = ref.Read();
        // Unlimited lives fail every comparison on the left side, even "not equal", though as an
        // operand they read as 0.
        if (status == kSysLives && value == kUnlimitedLives) return 0;
        // System values have no base either: the operand becomes 0, moved to the nearest limit
        // when the range excludes 0.
        if (condition.m_bPercent) {
            operand = 0;
            ClampInt(&operand, g_SystemTable[status].m_Range.m_nMin, g_SystemTable[status].m_Range.m_nMax);
        }
        return CompareOp(value, operand, condition.m_nOp);
    }
    if (condition.m_nObject != 0 && condition.m_nObject != 1) return 0;
    cCharaBase* target = condition.m_nObject == 0 ? &object : object.m_pTarget;
    if (!target) return 0;
    // A status past the table holds instead of failing, and leaves before the index is used on
    // g_StatusTable.
    if (status >= kStatusCount) return 1;

    const cStatusInfo& info = g_StatusTable[status];
    // Only HP and SP have a maximum to take a percentage of. For other statuses the base is 0, so
    // a percentage operand is 0 clamped into the status's condition range.
    const std::int32_t base =
        status == kStatusHP ? target->m_Def.m_nMaxHP : (status == kStatusSP ? target->m_Def.m_nMaxSP : 0);
    const cValueRef ref = StatusRef(*target, status, condition.m_nVarIndex);
    const std::int32_t value = ref.Read();
    const std::int32_t min = info.m_Condition.m_nMin, max = info.m_Condition.m_nMax;
    // The width selects the type at which both value and operand are compared, so a new width
    // needs its own case or falls to 8 bits.
    switch (info.m_nWidth) {
        case kWidth32: return CompareStatusInt(value, base, condition, operand, min, max);
        case kWidth16:
            return CompareStatusShort(static_cast<std::int16_t>(value), static_cast<std::int16_t>(base), condition,
                                      operand, min, max);
        default:
            return CompareStatusByte(static_cast<std::int8_t>(value), static_cast<std::int8_t>(base), condition,
                                     operand, min, max);
    }
}

// Mode 0 needs all conditions and stops at the first failure; mode 1 needs one and stops at the
// first success. Entries after the stop are not judged and draw nothing, so reordering a list can
// change the random sequence. Another mode fails.
std::int32_t cPlayScene::CheckConditions(const cVector<cEdCondition>& list, std::int32_t mode, cCharaBase& object) {
    if (mode == 0) {
        for (const cEdCondition& condition : list)
            if (!CheckCondition(condition, object)) return 0;
        return 1;
    }
    if (mode == 1) {
        for (const cEdCondition& condition : list)
            if (CheckCondition(condition, object)) return 1;
        return 0;
    }
    return 0;
}

// Kinds 1 to 3 compare a common, stage or character variable with the stored constant, without
// ReadOperand. An unknown kind counts as failed: it blocks a mode 0 list but is passed over in
// mode 1.
std::int32_t cPlayScene::CheckCondition(const cEdCondition& condition, cCharaBase& object) {
    switch (condition.m_nKind) {
        case 1: return CompareOp(VecAt(g_PlayData.m_CommonVars, condition.m_nVarIndex), condition.m_nValue,
                                 condition.m_nOp);
        case 2: return CompareOp(VecAt(m_StageVars, condition.m_nVarIndex), condition.m_nValue, condition.m_nOp);
        case 3: return CompareOp(VecAt(object.m_Vars, condition.m_nVarIndex), condition.m_nValue, condition.m_nOp);
        case 4: return CheckStatusCondition(condition, object);
        case 5: return object.TestValueCondition(condition);
        case 6: return object.TestStateCondition(condition);
        case 7: return object.TestRangeCondition(condition);
        default: return 0;
    }
}

// A block is no character, so its conditions are judged with the first player as self. The latch
// is kept on the instance, not in the definition.
std::int32_t cPlayScene::CheckBlockConditions(cBlockInstance& block) {
    const cBlockData& def = block.Def();
    return CheckOwner(*this, def.m_CondList, def.m_nCondMode, def.m_bCondLatch, block.m_bLatch, FirstPlayer());
}

std::int32_t cPlayScene::CheckCharaConditions(cChara& chara) {
    const cCharaData& def = chara.m_Def;
    return CheckOwner(*this, def.m_CondList, def.m_nCondMode, def.m_bCondLatch, chara.m_bCondLatched, chara);
}

// Judged against the first player, as for blocks, so "self" in an item's condition means the
// player.
std::int32_t cPlayScene::CheckItemConditions(cItem& item) {
    const cItemData& def = item.m_Def;
    return CheckOwner(*this, def.m_CondList, def.m_nCondMode, def.m_bCondLatch, item.m_bCondLatched, FirstPlayer());
}

// A flow without stored data has no conditions and may run. Otherwise the list and options come
// from the stored flow, while the latch belongs to the running one.
std::int32_t cPlayScene::CheckFlowConditions(cFlow& flow, cCharaBase& chara) {
    if (!flow.m_pEdFlow) return 1;
    const cEdFlow& ed = *flow.m_pEdFlow;
    return CheckOwner(*this, ed.m_CondList, ed.m_nCondMode, ed.m_bCondLatch, flow.m_bCondLatched, chara);
}
