// The code language's vocabulary, built before the program's entry and
// freed at its exit. The statuses and system values take their names from
// the one status table.
#include "flow/code_language.h"
#include "flow/status_table.h"

cVector<std::string> InitCodeFuncNames() { return {"rand", ""}; }

// Positions pair with g_CodeOperatorLevels: "+" at index 1 has level 1 and "*" at index 3 has
// level 0, so moving an entry here means moving its level too.
cVector<std::string> InitCodeOperators() { return {"=", "+", "-", "*", "/", "%", ""}; }

cVector<std::string> InitCodeObjects() { return {"my", "tg", "pl", "sys", ""}; }

cVector<std::string> InitCodeVarPrefixes() { return {"C", "S", ""}; }

// The numbered variable names fill indexes 0 to 7, so kStatusHP lands at index 8 and the later
// statuses follow in the order of the status table.
cVector<std::string> InitCodeStatusNames() {
    cVector<std::string> names;
    for (int v = 1; v <= 8; ++v) names.push_back(g_StatusTable[kStatusVar].m_pszName + std::to_string(v));
    for (std::int32_t status = kStatusHP; status < kStatusCount; ++status)
        names.emplace_back(g_StatusTable[status].m_pszName);
    names.emplace_back();
    return names;
}

cVector<std::string> InitCodeSystemNames() {
    cVector<std::string> names;
    for (const cSystemInfo& info : g_SystemTable) names.emplace_back(info.m_pszName);
    names.emplace_back();
    return names;
}

const cVector<std::string> g_CodeFuncNames = InitCodeFuncNames();
const cVector<std::string> g_CodeOperators = InitCodeOperators();
const cVector<std::string> g_CodeObjects = InitCodeObjects();
const cVector<std::string> g_CodeVarPrefixes = InitCodeVarPrefixes();
const cVector<std::string> g_CodeStatusNames = InitCodeStatusNames();
const cVector<std::string> g_CodeSystemNames = InitCodeSystemNames();
// There is no end entry here, so this table is one shorter than g_CodeOperators: the empty string
// at index 6 has no level.
const cVector<std::int32_t> g_CodeOperatorLevels = {2, 1, 1, 0, 0, 0};
