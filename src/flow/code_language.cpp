// The first pass of the code language: groups and calls, rewritten into
// their values until the text is flat; and the command's worker.
#include "flow/code_language.h"

#include <cstring>

#include "data/flow/flow.h"
#include "flow/code_faults.h"
#include "flow/conditions.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "play/chara_base.h"

// ExecCode clears it before a text starts, and the evaluation only ever sets it. Since a failed
// evaluation returns 0 like a valid one, every nested CalcCode call is followed by a test of this
// flag.
std::int32_t g_bCodeError = 0;

namespace {

constexpr std::size_t npos = std::string::npos;

// The ")" that closes the "(" at open, counting the pairs inside; npos when
// the text ends first.
std::size_t MatchingParen(std::string_view text, std::size_t open) {
    // The character at open must be a "(", or the count starts wrong. In "(a(b)c)d" with open 0
    // the answer is 6.
    std::int32_t depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return npos;
}

// Empty table entries are skipped here and do not end the search.
bool IsFunction(std::string_view name) {
    for (const std::string& entry : g_CodeFuncNames)
        if (!entry.empty() && entry == name) return true;
    return false;
}

// rand(a, b): the arguments between the parentheses split at the commas
// outside inner groups; empty ones are skipped. Each is evaluated before the
// count is judged, so their assignments stay even when it is wrong.
bool CallRand(const std::string& name, std::string_view inside, cCharaBase& chara, std::int32_t depth,
              std::int32_t& value) {
    cVector<std::int32_t> args;
    std::int32_t nesting = 0;
    std::size_t start = 0;
    // The end of the text closes the last argument like a comma. In "1,rand(2,5)" the inner comma
    // lies at nesting 1, so there are two arguments.
    for (std::size_t i = 0; i <= inside.size(); ++i) {
        if (i < inside.size()) {
            if (inside[i] == '(') ++nesting;
            if (inside[i] == ')') --nesting;
            if (inside[i] != ',' || nesting != 0) continue;
        }
        // Only an argument of no length is skipped; one made of spaces is evaluated and counts as
        // 0.
        if (i > start) {
            const std::int32_t arg = CalcCode(inside.substr(start, i - start), chara, depth + 1);
            if (g_bCodeError) return false;
            args.push_back(arg);
        }
        start = i + 1;
    }
    if (args.size() != 2) {
        ErrorBoxF("関数 %s の引数が不正です！", name.c_str());
        g_bCodeError = 1;
        return false;
    }
    value = RandomOperand(args[0], args[1]);
    return true;
}

}  // namespace

// Only logs and sets the flag; the caller must return by itself.
void CodeStop(std::string_view code, const char* what) {
    Log("Code \"%s\": %s; the code stops", std::string(StrHead(code, kCodeLogLength)).c_str(), what);
    g_bCodeError = 1;
}

std::int32_t ExecCode(std::string_view code, cCharaBase& chara) {
    g_bCodeError = 0;
    // Kept to find out afterwards whether the text changed the runner's HP or SP. From 80 to 50
    // the gauge starts with -30. After an error no gauge starts, and assignments already made are
    // not undone.
    const std::int32_t hp = chara.m_nHP, sp = chara.m_nSP;
    CalcCode(code, chara);
    if (g_bCodeError) return 0;
    if (chara.m_nHP != hp) chara.StartHPGauge(static_cast<std::int64_t>(chara.m_nHP) - hp);
    if (chara.m_nSP != sp) chara.StartSPGauge(static_cast<std::int64_t>(chara.m_nSP) - sp);
    return 1;
}

// Each group or call is replaced by its value in a working copy: "2 * (3 + 4)" becomes "2 * 7" and
// goes to CalcCodeFlat. Groups are evaluated from left to right, all of them before the flat rest,
// so their assignments are already in force when the names outside are read.
std::int32_t CalcCode(std::string_view code, cCharaBase& chara, std::int32_t depth) {
    if (depth > kCodeMaxDepth) {
        CodeStop(code, "groups and calls nest deeper than 64");
        return 0;
    }
    if (code.size() > kCodeMaxLength) {
        CodeStop(code, "the text is longer than 5,119 bytes");
        return 0;
    }
    std::string work(code);
    std::size_t word = 0;  // where the word being scanned starts
    for (std::size_t i = 0; i < work.size();) {
        if (work[i] == ' ') {
            word = ++i;
            continue;
        }
        if (work[i] != '(') {
            ++i;
            continue;
        }
        const std::size_t close = MatchingParen(work, i);
        if (close == npos) {
            ErrorBox("\")\"が見つかりません！");
            g_bCodeError = 1;
            return 0;
        }
        std::int32_t value = 0;
        std::size_t from = i;
        // A parenthesis at the start of a word is a plain group; with text before it, that text
        // must be a function name.
        if (i == word) {
            value = CalcCode(StrMid(work, static_cast<std::int32_t>(i + 1), static_cast<std::int32_t>(close - i - 1)),
                             chara, depth + 1);
            if (g_bCodeError) return 0;
        } else {
            const std::string name = StrMid(work, static_cast<std::int32_t>(word), static_cast<std::int32_t>(i - word));
            // After any other word the parenthesis is an ordinary character.
            if (!IsFunction(name)) {
                ++i;
                continue;
            }
            // The view points into work, which is not changed until the call has returned.
            if (!CallRand(name, std::string_view(work).substr(i + 1, close - i - 1), chara, depth, value)) return 0;
            from = word;
        }
        // For a call the name goes too: if 4 is drawn, "rand(1,6) + 2" becomes "4 + 2".
        work.replace(from, close + 1 - from, std::to_string(value));
        // A value can be longer than the group it replaces: "(v1)" has 4 characters and
        // "-2147483648" has 11.
        if (work.size() > kCodeMaxLength) {
            CodeStop(work, "the text grows longer than 5,119 bytes");
            return 0;
        }
        // The scan goes back to the start of the word, since the text behind it has shifted. Each
        // replacement removes at least one pair of parentheses, so the loop ends.
        i = word;
    }
    return CalcCodeFlat(work, chara);
}

std::int32_t DoExecCode(cCharaBase& chara, const cEdCommand& command) {
    ExecCode(command.m_strText, chara);
    return 0;
}

// Cuts the string at its first zero byte: a 10-byte buffer holding "abc" and zeros is left with 3.
std::size_t StrFixLength(std::string& text) {
    text.resize(std::strlen(text.c_str()));
    return text.size();
}

// A negative start uses up part of the count: start -2 with count 5 gives the first 3 bytes. A
// count past the end stops at the end, and a start past the end gives an empty string.
std::string StrMid(std::string_view text, std::int32_t start, std::int32_t count) {
    std::int64_t from = start, length = count;
    if (from < 0) {
        length += from;
        from = 0;
    }
    if (length <= 0 || from >= static_cast<std::int64_t>(text.size())) return {};
    return std::string(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length)));
}
