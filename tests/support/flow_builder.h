// Stored flows built in code for the tests of the runner and of the
// character's flows: commands tagged by their text, flows of a trigger.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/flow/command_info.h"
#include "data/flow/flow.h"

namespace testflow {

// A character command of a type with its table's parameter count, tagged
// by its text; time in tenths of a second.
inline cEdCommand Command(std::int32_t type, std::string tag = {}, bool noWait = false, std::int16_t tenths = 0) {
    cEdCommand command;
    command.Reset();
    command.m_nType = static_cast<std::int8_t>(type);
    command.m_strText = std::move(tag);
    command.m_bNoWait = noWait ? 1 : 0;
    command.m_nTime = tenths;
    if (const cCommandInfo* info = FindCommandInfo(false, type))
        command.m_Params.assign(static_cast<std::size_t>(info->m_nParamCount), 0);
    return command;
}

// A character command of a type with its first parameters given, the rest 0.
inline cEdCommand With(std::int32_t type, std::initializer_list<std::int32_t> params) {
    cEdCommand command = Command(type);
    std::size_t i = 0;
    for (const std::int32_t value : params) command.m_Params.at(i++) = value;
    return command;
}

// A command of the item vocabulary, slot `slot`.
inline cEdCommand ItemCommand(std::int32_t slot, std::string tag = {}) {
    cEdCommand command;
    command.Reset();
    command.m_bItem = 1;
    command.m_nType = static_cast<std::int8_t>(slot);
    command.m_strText = std::move(tag);
    if (const cCommandInfo* info = FindCommandInfo(true, slot))
        command.m_Params.assign(static_cast<std::size_t>(info->m_nParamCount), 0);
    return command;
}

inline cEdFlow Flow(std::int8_t trigger, std::vector<cEdCommand> commands) {
    cEdFlow flow;
    flow.m_nTrigger = trigger;
    flow.m_CommandList.assign(commands.begin(), commands.end());
    return flow;
}

}  // namespace testflow
