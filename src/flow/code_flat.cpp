// The second pass of the code language: a flat text (no groups, no calls)
// split into items, each name read as it is met, then reduced.
#include <climits>

#include "app/save_data.h"
#include "flow/code_faults.h"
#include "flow/code_language.h"
#include "flow/conditions.h"
#include "flow/status_table.h"
#include "platform/base/log.h"
#include "play/play_globals.h"
#include "play/play_scene.h"

namespace {

// The first empty entry ends the table, even if more follow. An empty word therefore matches
// nothing and gives -1.
std::int32_t Find(const cVector<std::string>& table, std::string_view word) {
    for (std::size_t i = 0; i < table.size() && !table[i].empty(); ++i)
        if (table[i] == word) return static_cast<std::int32_t>(i);
    return -1;
}

// The leading decimal number with an optional sign; 0 without digits. Too
// many digits saturate at 32 bits.
std::int32_t LeadingNumber(std::string_view text) {
    // Reading stops at the first character that is no digit: "12ab" is 12, "-7" is -7, and a lone
    // "+" is 0. Leading spaces are not skipped.
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT32_MAX so that "-2147483648" is still read exactly, while the
        // same digits without the sign saturate to 2147483647. Applied after each digit, it also
        // keeps the 64-bit value from overflowing on a long row of digits.
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1) value = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    return SaturateInt32(negative ? -value : value);
}

// Works on one text and is used once. Run turns each word into an item and then reduces the items
// operator by operator. Names are read while the text is split, so an item keeps the value from
// before any assignment in the same text; its storage pointer is what Assign writes through. The
// text is only viewed and must outlive the object.
class cFlatEvaluator {
public:
    cFlatEvaluator(std::string_view code, cCharaBase& chara) : m_Code(code), m_Chara(chara) {}

    std::int32_t Run();

private:
    bool AddItem(std::string_view token, bool first);
    bool AddVariable(std::string_view word);
    void AddStatus(std::int32_t name, cCharaBase* object);
    void AddSystem(std::int32_t index);
    bool Combine(std::int32_t op, const cCodeItem& left, const cCodeItem& right, std::int32_t& result);
    bool Assign(const cCodeItem& left, const cCodeItem& right, std::int32_t& result);

    std::string_view m_Code;
    cCharaBase& m_Chara;
    cVector<cCodeItem> m_Items;
};

std::int32_t cFlatEvaluator::Run() {
    bool first = true;
    std::size_t start = 0;
    // The loop goes one step past the end so that the last word is closed without a space behind
    // it. Runs of spaces make no item.
    for (std::size_t i = 0; i <= m_Code.size(); ++i) {
        if (i < m_Code.size() && m_Code[i] != ' ') continue;
        if (i > start) {
            // Wherever AddItem gives false it has set g_bCodeError, so the 0 returned here can be
            // told from a real result of 0.
            if (!AddItem(m_Code.substr(start, i - start), first)) return 0;
            first = false;
        }
        start = i + 1;
    }

    bool combined = false;
    std::int32_t last = 0;
    // Operators of level 0 are all reduced before those of level 1, and these before level 2.
    for (std::int32_t level = 0; level <= 2; ++level) {
        for (;;) {
            // The scan starts again from the front after every reduction, so equal levels work
            // from left to right: 10 minus 3 minus 2 becomes 7 minus 2 and then 5.
            std::size_t k = 0;
            while (k < m_Items.size() && !(m_Items[k].m_nKind == cCodeItem::kOperator &&
                                           VecAt(g_CodeOperatorLevels, m_Items[k].m_nIndex) == level))
                ++k;
            if (k == m_Items.size()) break;
            const std::int32_t count = static_cast<std::int32_t>(m_Items.size());
            if (k == 0 || k + 1 == m_Items.size()) {
                // The checked access reports the missing neighbour; nothing
                // is combined with a stand-in.
                (void)VecAt(m_Items, k == 0 ? -1 : count);
                g_bCodeError = 1;
                return 0;
            }
            // These refer into m_Items, so Combine must be done with them before the result is
            // stored and the erase shifts the elements.
            const cCodeItem& left = m_Items[k - 1];
            const cCodeItem& right = m_Items[k + 1];
            if (left.m_nKind == cCodeItem::kOperator || right.m_nKind == cCodeItem::kOperator) {
                CodeStop(m_Code, "an operator stands where a value must");
                return 0;
            }
            std::int32_t result = 0;
            if (!Combine(m_Items[k].m_nIndex, left, right, result)) return 0;
            // Three items shrink to one: of 10, minus, 3, minus, 2 there remain 7, minus, 2. The
            // result is a constant without storage, so nothing further can be assigned to it.
            m_Items[k - 1] = cCodeItem(result, nullptr, cCodeItem::kConstant);
            m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(k),
                          m_Items.begin() + static_cast<std::ptrdiff_t>(k + 2));
            combined = true;
            last = result;
        }
    }
    // Once an operator has run, its result counts even if loose items stay behind: "1 + 2 7" gives
    // 3, not 7. Without any operator the last item counts, so "4 9" gives 9, and an empty text
    // gives 0.
    if (combined) return last;
    return m_Items.empty() ? 0 : m_Items.back().m_nValue;
}

// A word is tried in a fixed order: operator, variable, status name, system name, number. With
// several known prefixes the last one decides the object.
bool cFlatEvaluator::AddItem(std::string_view token, bool first) {
    // Each "." ends a prefix; an unknown one is an error in the first token
    // and is passed over in the others.
    std::int32_t object = kCodeMy;
    std::size_t from = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '.') continue;
        const std::string_view prefix = token.substr(from, i - from);
        const std::int32_t found = Find(g_CodeObjects, prefix);
        if (found >= 0) {
            object = found;
        } else if (first) {
            ErrorBoxF("オブジェクト \"%s.\" が認識できません！", std::string(prefix).c_str());
            g_bCodeError = 1;
            return false;
        }
        from = i + 1;
    }
    const std::string_view word = token.substr(from);

    const std::int32_t op = Find(g_CodeOperators, word);
    // Operators are settled before the object is looked up, so they need no target to exist.
    if (op >= 0) {
        cCodeItem item;
        item.m_nKind = cCodeItem::kOperator;
        item.m_nIndex = op;
        m_Items.push_back(item);
        return true;
    }
    cCharaBase* target = nullptr;
    switch (object) {
        case kCodeMy: target = &m_Chara; break;
        case kCodeTarget:
            target = m_Chara.m_pTarget;
            // A target prefix without a target ends the whole text, even before a word that would
            // not use the object.
            if (!target) {
                g_bCodeError = 1;
                return false;
            }
            break;
        case kCodePlayer: target = &VecAt(Player, P1); break;
        // Any other object leaves target null; a status read through it gets no storage, and
        // Assign refuses to write to it.
        default: break;
    }
    // The first character alone makes a word a variable, so a status or system name beginning with
    // one of these prefixes would never be reached.
    if (!word.empty() && Find(g_CodeVarPrefixes, word.substr(0, 1)) >= 0) return AddVariable(word);
    if (const std::int32_t name = Find(g_CodeStatusNames, word); name >= 0) {
        AddStatus(name, target);
        return true;
    }
    if (const std::int32_t index = Find(g_CodeSystemNames, word); index >= 0) {
        AddSystem(index);
        return true;
    }
    // Whatever is left is taken as a number, so an unknown name becomes the constant 0 and raises
    // no error.
    m_Items.emplace_back(LeadingNumber(word), nullptr, cCodeItem::kConstant);
    return true;
}

bool cFlatEvaluator::AddVariable(std::string_view word) {
    cVector<std::int32_t>& vars = word[0] == 'C' ? g_PlayData.m_CommonVars : PlayScene().m_StageVars;
    const std::int32_t index = LeadingNumber(word.substr(1));
    // As an unsigned number a negative index is huge, -1 being 4294967295, so this one comparison
    // refuses both ends.
    if (static_cast<std::uint32_t>(index) >= vars.size()) {
        // The checked access reports it; no stand-in element is written.
        (void)VecAt(vars, index);
        g_bCodeError = 1;
        return false;
    }
    // The item keeps the address of the element, so the variable list must not be resized until
    // the text is finished.
    std::int32_t& value = vars[static_cast<std::size_t>(index)];
    m_Items.emplace_back(value, &value, cCodeItem::kVariable);
    return true;
}

// Name indexes 0 to 7 are the character variables 1 to 8. From 8 on, 7 is taken off: name 8 is
// status 1 and name 10 is status 3.
void cFlatEvaluator::AddStatus(std::int32_t name, cCharaBase* object) {
    // v1 to v8 are status 0 with the character variables 1 to 8.
    const std::int32_t status = name < 8 ? kStatusVar : name - 7;
    const cStatusInfo& info = g_StatusTable[status];
    cCodeItem item;
    item.m_nKind = cCodeItem::kStatus;
    item.m_nIndex = status;
    item.m_pObject = object;
    item.m_nWidth = info.m_nWidth;
    item.m_nMin = info.m_Code.m_nMin;
    item.m_nMax = info.m_Code.m_nMax;
    if (object) {
        const cValueRef ref = StatusRef(*object, status, name < 8 ? name + 1 : 0);
        item.m_pStorage = ref.m_pStorage;
        item.m_nValue = ref.Read();
        // The upper limit of HP and SP is the character's own maximum in place of the table's:
        // with a maximum of 50, assigning 80 stores 50.
        if (status == kStatusHP) item.m_nMax = object->m_Def.m_nMaxHP;
        if (status == kStatusSP) item.m_nMax = object->m_Def.m_nMaxSP;
    }
    m_Items.push_back(item);
}

void cFlatEvaluator::AddSystem(std::int32_t index) {
    const cValueRef ref = SystemRef(index);
    cCodeItem item(ref.Read(), ref.m_pStorage, cCodeItem::kSystem);
    item.m_nSystem = index;
    item.m_nMin = g_SystemTable[index].m_Range.m_nMin;
    item.m_nMax = g_SystemTable[index].m_Range.m_nMax;
    // Unlimited lives read as 0 in an expression. The storage keeps the special value, and Assign
    // looks there to recognise it.
    if (index == kSysLives && item.m_nValue == kUnlimitedLives) item.m_nValue = 0;
    m_Items.push_back(item);
}

// Works in 64 bits and wraps the result to 32: 2147483647 plus 1 gives -2147483648. False means
// that the error flag is set and result must not be used.
bool cFlatEvaluator::Combine(std::int32_t op, const cCodeItem& left, const cCodeItem& right, std::int32_t& result) {
    const std::int64_t a = left.m_nValue, b = right.m_nValue;
    switch (op) {
        case 0: return Assign(left, right, result);
        case 1: result = WrapInt(a + b); return true;
        case 2: result = WrapInt(a - b); return true;
        case 3: result = WrapInt(a * b); return true;
        default: break;
    }
    // Operator 4 divides and the remaining case takes the remainder, so both need this test. They
    // round toward zero: -7 by 2 gives -3 with remainder -1.
    if (b == 0) {
        ErrorBoxF("0除算が行われました！(%s)", std::string(m_Code).c_str());
        g_bCodeError = 1;
        return false;
    }
    // 64 bits: INT_MIN / -1 is 2^31, wrapped back to INT_MIN; its remainder 0.
    result = WrapInt(op == 4 ? a / b : a % b);
    return true;
}

bool cFlatEvaluator::Assign(const cCodeItem& left, const cCodeItem& right, std::int32_t& result) {
    if (left.m_nKind == cCodeItem::kConstant) {
        CodeStop(m_Code, "an assignment to a constant");
        return false;
    }
    if (!left.m_pStorage) {
        CodeStop(m_Code, "an assignment to a status of no object");
        return false;
    }
    std::int32_t value = right.m_nValue;
    // The value is limited before it is written, and the limited value is also the result, so the
    // rest of the expression sees what was stored.
    ClampInt(&value, left.m_nMin, left.m_nMax);
    const cValueRef ref{left.m_pStorage, left.m_nWidth};
    // Unlimited lives stay unlimited: the write is left out, though the result is still the
    // assigned value.
    const bool unlimited = left.m_nKind == cCodeItem::kSystem && left.m_nSystem == kSysLives &&
                           ref.Read() == kUnlimitedLives;
    if (!unlimited) ref.Write(value);
    result = value;

    if (left.m_nKind == cCodeItem::kSystem) {
        // Has to follow the write, as in DoStatusOperation2.
        if (left.m_nSystem == kSysScrollX || left.m_nSystem == kSysScrollY) RefreshAutoScroll(left.m_nSystem);
        return true;
    }
    if (left.m_nKind != cCodeItem::kStatus) return true;
    cCharaBase& object = *left.m_pObject;
    switch (left.m_nIndex) {
        case kStatusHP:
            // The running character's own HP does not raise the flag; only another object brought
            // below 1 does.
            if (&object != &m_Chara && value < 1) PlayScene().m_bCheckHP = 1;
            break;
        // A lowered maximum pulls the current value down with it: HP 80 under a new maximum of 50
        // becomes 50. Raising the maximum leaves HP 80 as it is.
        case kStatusMaxHP: ClampInt(&object.m_nHP, 1, value); break;
        case kStatusMaxSP: ClampInt(&object.m_nSP, 1, value); break;
        case kStatusSight:
            if (object.m_nKind == 0) RefreshSight(object);
            break;
        default: break;
    }
    return true;
}

}  // namespace

// Each call gets a fresh evaluator, but g_bCodeError is not cleared here; a caller has to test it
// to tell an error from a result of 0.
std::int32_t CalcCodeFlat(std::string_view code, cCharaBase& chara) { return cFlatEvaluator(code, chara).Run(); }
