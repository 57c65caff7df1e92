/*
 * Carries out one stored ステータスの操作: the operand is read first, then the operator is applied to a
 * variable, a system value or a status of a character. All three routes end in the same
 * arithmetic, which computes in 64 bits and clamps before it stores. HP and SP take a detour: the
 * operator works on a copy, and only the difference is handed to the character. Values that
 * something else depends on are written first and refreshed afterwards.
 */
#include "flow/status_ops.h"

#include "app/save_data.h"
#include "data/flow/flow.h"
#include "flow/conditions.h"
#include "flow/status_table.h"
#include "play/chara_base.h"
#include "play/play_scene.h"

namespace {

// The value is stored clamped, but the result is returned as it was before the clamp. With a value
// of 90, operand 20, operator 1 and a maximum of 100, 100 is stored and 110 returned.
template <class T>
std::int64_t ApplyOp(T* value, std::int32_t operand, std::int32_t op, std::int32_t min, std::int32_t max) {
    const std::int64_t v = *value;
    // The operand is narrowed to the width of the value before the operator runs, so 300 reaches a
    // byte as 44.
    const std::int64_t x = static_cast<T>(operand);
    std::int64_t result = v;
    switch (op) {
        case 0: result = x; break;
        case 1: result = v + x; break;
        case 2: result = v - x; break;
        case 3: result = v * x; break;
        case 4:
            // A zero divisor leaves the value as it was, though it still passes through the clamp
            // below. The same holds for the remainder.
            if (x != 0) result = v / x;
            break;
        case 5:
            if (x != 0) result = v % x;
            break;
        case 6: result = PercentInt(static_cast<std::int32_t>(v), static_cast<std::int32_t>(x)); break;
        default: break;
    }
    *value = static_cast<T>(ClampValue(result, min, max));
    return result;
}

// The parameters of one stored ステータスの操作, by their meaning.
struct cOperation {
    const cVector<std::int32_t>& params;
    std::int32_t At(std::int32_t i) const { return VecAt(params, i); }

    bool IsVariable() const { return At(0) == 1; }
    std::int32_t Scope() const { return At(1); }
    std::int32_t Var() const { return At(2); }
    std::int32_t Object() const { return At(3); }
    std::int32_t Index() const { return At(4); }
    std::int32_t Op() const { return At(5); }
    // Entries 12 and 13 go before 10 and 11 because the braces follow the field order of
    // cOperandSource, not the stored order.
    cOperandSource Source() const { return {At(6), At(7), At(8), At(9), At(12), At(13), At(10), At(11)}; }
    // Only the low byte counts here, so a stored 256 means no; the two flags below test the whole
    // number.
    bool Percent() const { return static_cast<std::uint8_t>(At(14)) != 0; }
    std::int32_t CalcMode() const { return At(15); }
    bool Gauge() const { return At(16) != 0; }
    bool SkipInvincible() const { return At(17) != 0; }
};

// operand % of the value when the operation asks for a percentage.
std::int32_t OfValue(const cOperation& operation, std::int32_t value, std::int32_t operand) {
    // With a value of 200 and an operand of 50, the operator gets 100, so an addition gives 300.
    return operation.Percent() ? PercentInt(value, operand) : operand;
}

void ApplyToVariable(const cOperation& operation, std::int32_t operand) {
    cVector<std::int32_t>* vars = operation.Scope() == 0   ? &g_PlayData.m_CommonVars
                                  : operation.Scope() == 1 ? &PlayScene().m_StageVars
                                                           : nullptr;
    // A scope other than 0 or 1 changes nothing.
    if (!vars) return;
    std::int32_t& value = VecAt(*vars, operation.Var());
    ApplyOpInt(&value, OfValue(operation, value, operand), operation.Op(), -kValueLimit, kValueLimit);
}

void ApplyToSystem(const cOperation& operation, std::int32_t operand) {
    const std::int32_t index = operation.Index();
    const cValueRef ref = SystemRef(index);
    if (!ref.m_pStorage) return;
    auto* value = static_cast<std::int32_t*>(ref.m_pStorage);
    // The unlimited count is a marker, not a number to reckon with; even an assignment leaves it
    // in place.
    if (index == kSysLives && *value == kUnlimitedLives) return;
    const cValueRange& range = g_SystemTable[index].m_Range;
    ApplyOpInt(value, OfValue(operation, *value, operand), operation.Op(), range.m_nMin, range.m_nMax);
    if (index == kSysScrollX || index == kSysScrollY) RefreshAutoScroll(index);
}

// HP or SP: the operand converted by the calculation mode, the operator on a
// copy, and the difference applied as a change of HP or SP.
std::int64_t PointsChange(const cOperation& operation, std::int32_t current, std::int32_t maximum,
                          std::int32_t operand) {
    // HP 40 of 200 with operand 25 and operator 2: mode 1 takes 50, the copy stops at 0 and the
    // change is -40; mode 2 takes 10 and the change is -10.
    const std::int32_t mode = operation.CalcMode();
    if (mode < 0 || mode > 2) return 0;
    if (mode == 1) operand = PercentInt(maximum, operand);
    if (mode == 2) operand = PercentInt(current, operand);
    std::int32_t copy = current;
    ApplyOpInt(&copy, operand, operation.Op(), 0, kValueLimit);
    return static_cast<std::int64_t>(copy) - current;
}

void ApplyToStatus(const cOperation& operation, cCharaBase& chara, cCharaBase& object, std::int32_t operand) {
    cPlayScene& scene = PlayScene();
    cCharaData& def = object.m_Def;
    const std::int32_t status = operation.Index();
    const bool other = &object != &chara;
    switch (status) {
        case kStatusHP:
            object.AddHP(PointsChange(operation, object.m_nHP, def.m_nMaxHP, operand), false, operation.Gauge());
            // The check is requested only when the object is not the character running the
            // command.
            if (other && object.m_nHP <= 0) scene.m_bCheckHP = 1;
            return;
        case kStatusSP:
            object.AddSP(PointsChange(operation, object.m_nSP, def.m_nMaxSP, operand), operation.Gauge());
            return;
        case kStatusMaxHP:
            ApplyOpInt(&def.m_nMaxHP, OfValue(operation, def.m_nMaxHP, operand), operation.Op(), 0, kValueLimit);
            // Lowering the maximum pulls the current HP down with it; raising it leaves the HP
            // alone.
            if (object.m_nHP > def.m_nMaxHP) object.m_nHP = def.m_nMaxHP;
            if (other && object.m_nHP < 1) scene.m_bCheckHP = 1;
            return;
        case kStatusMaxSP:
            ApplyOpInt(&def.m_nMaxSP, OfValue(operation, def.m_nMaxSP, operand), operation.Op(), 0, kValueLimit);
            if (object.m_nSP > def.m_nMaxSP) object.m_nSP = def.m_nMaxSP;
            return;
        default: break;
    }
    // Must come before the table lookup below, which uses the status as its index.
    if (status < 0 || status >= kStatusCount) return;
    // The sight is a value of the player's alone.
    if (status == kStatusSight && object.m_nKind != 0) return;
    const cValueRange& range = g_StatusTable[status].m_Operation;
    const cValueRef ref = StatusRef(object, status, operation.Var());
    const std::int32_t value = ref.Read();
    switch (ref.m_nWidth) {
        case kWidth32:
            ApplyOpInt(static_cast<std::int32_t*>(ref.m_pStorage), OfValue(operation, value, operand), operation.Op(),
                       range.m_nMin, range.m_nMax);
            break;
        case kWidth16: {
            auto* p = static_cast<std::int16_t*>(ref.m_pStorage);
            const std::int32_t x = operation.Percent() ? PercentShort(*p, operand) : operand;
            ApplyOpShort(p, x, operation.Op(), range.m_nMin, range.m_nMax);
            break;
        }
        // Any width other than 32 or 16 bits is handled as a signed byte.
        default: {
            auto* p = static_cast<std::int8_t*>(ref.m_pStorage);
            const std::int32_t x = operation.Percent() ? PercentByte(*p, operand) : operand;
            ApplyOpByte(p, x, operation.Op(), range.m_nMin, range.m_nMax);
            break;
        }
    }
    if (status == kStatusSight) RefreshSight(object);
    if (status == kStatusStop) RefreshStopRate(object);
}

}  // namespace

std::int64_t ApplyOpInt(std::int32_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                        std::int32_t max) {
    return ApplyOp(value, operand, op, min, max);
}
std::int64_t ApplyOpShort(std::int16_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                          std::int32_t max) {
    return ApplyOp(value, operand, op, min, max);
}
std::int64_t ApplyOpByte(std::int8_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                         std::int32_t max) {
    return ApplyOp(value, operand, op, min, max);
}

std::int32_t DoStatusOperation(cCharaBase& chara, const cEdCommand& command) {
    const cOperation operation{command.m_Params};
    std::int32_t operand = 0;
    // An operand that can't be read ends the command before anything is changed.
    if (!ReadOperand(operation.Source(), chara, operand)) return 0;
    if (operation.IsVariable()) {
        ApplyToVariable(operation, operand);
    } else if (operation.Object() == 2) {
        ApplyToSystem(operation, operand);
    } else {
        cCharaBase* object = operation.Object() == 0 ? &chara : (operation.Object() == 1 ? chara.m_pTarget : nullptr);
        // The target may be null, and an object number other than 0 to 2 gives null too. The
        // invincible test skips every status, not just HP.
        if (object && !(operation.SkipInvincible() && object->m_Def.m_nInvincible != 0))
            ApplyToStatus(operation, chara, *object, operand);
    }
    return 0;
}
