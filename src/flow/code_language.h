// The code language of コードの実行: one line of integer arithmetic with
// assignment on variables, statuses and system values, groups in
// parentheses and the function rand.
//
// Evaluation works on the text itself. Groups and calls are evaluated first,
// innermost and leftmost first, and replaced by their values in decimal; the
// flat text left is split into tokens at blanks (0x20 only), every name read
// as it is tokenised, and reduced at three levels ("* / %", then "+ -", then
// "="), each from the left. The author's text is outside input: it is read
// with checked indexes and bounded in length and depth, and it reaches the
// message boxes and the log as an argument, never as a format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/checked.h"

class cCharaBase;
class cEdCommand;

// Set by every error of an evaluation, which then stops at once; ExecCode
// clears it. Game thread only.
extern std::int32_t g_bCodeError;

// The longest text the evaluator takes (the original's formatting buffer
// held 5,120 bytes with its end), given or grown by replaced groups, and the
// deepest nesting of groups and calls.
inline constexpr std::size_t kCodeMaxLength = 5119;
inline constexpr std::int32_t kCodeMaxDepth = 64;

// The vocabulary; each table ends with an empty string and the position of
// an entry is its meaning.
extern const cVector<std::string> g_CodeFuncNames;    // rand
extern const cVector<std::string> g_CodeOperators;    // = + - * / %
extern const cVector<std::string> g_CodeObjects;      // my tg pl sys
extern const cVector<std::string> g_CodeVarPrefixes;  // C S
extern const cVector<std::string> g_CodeStatusNames;  // v1 .. v8, then statuses 1 to 14
extern const cVector<std::string> g_CodeSystemNames;  // time scrlx scrly score life
// The precedence level of each operator; 0 binds tightest.
extern const cVector<std::int32_t> g_CodeOperatorLevels;

cVector<std::string> InitCodeFuncNames();
cVector<std::string> InitCodeOperators();
cVector<std::string> InitCodeObjects();
cVector<std::string> InitCodeVarPrefixes();
cVector<std::string> InitCodeStatusNames();
cVector<std::string> InitCodeSystemNames();

// Objects of the items: what a prefix names.
enum : std::int32_t { kCodeMy = 0, kCodeTarget, kCodePlayer, kCodeSystem };

// One item of the flat evaluator.
class cCodeItem {
public:
    enum : std::int32_t { kConstant = 0, kVariable, kStatus, kSystem, kOperator };

    std::int32_t m_nKind = kConstant;
    std::int32_t m_nValue = 0;
    void* m_pStorage = nullptr;  // none for constants, operators and statuses of no object
    std::int32_t m_nWidth = 4;   // 4, 2, or 0 for 8 bits
    std::int32_t m_nMin = -999999, m_nMax = 999999;
    std::int32_t m_nIndex = 0;  // the status or the operator
    std::int32_t m_nSystem = 0;
    cCharaBase* m_pObject = nullptr;

    cCodeItem() = default;
    // A constant: width 4, range ±999999, no object.
    cCodeItem(std::int32_t value, void* storage, std::int32_t kind)
        : m_nKind(kind), m_nValue(value), m_pStorage(storage) {}
};

// The command's text for chara (the player for an item): 1 when it ran
// through, 0 after an error. The HP and SP gauges of chara show what the
// code changed of them, unless an error stopped it.
std::int32_t ExecCode(std::string_view code, cCharaBase& chara);
// The value of a text with groups and calls, and of a flat text; 0 after an
// error. depth counts the groups and calls around the text.
std::int32_t CalcCode(std::string_view code, cCharaBase& chara, std::int32_t depth = 0);
std::int32_t CalcCodeFlat(std::string_view code, cCharaBase& chara);

// The worker of command type 36 (item command 21): ExecCode, then 0 (as an
// item command, the stage goes on, whatever the code did).
std::int32_t DoExecCode(cCharaBase& chara, const cEdCommand& command);

// String functions of the evaluator. StrFixLength: the length of a string
// whose characters were written in place, up to its first NUL, which it
// then has. StrMid: count bytes from start; a negative start shortens the
// count by as much and starts at 0, a start beyond the end gives "", a count
// past the end takes the rest.
std::size_t StrFixLength(std::string& text);
std::string StrMid(std::string_view text, std::int32_t start, std::int32_t count);
