// A stored command's parameters by index, through the checked access: a
// command stored with fewer parameters than its kind reads reports it and
// reads the first.
#pragma once

#include <cstdint>

#include "data/flow/flow.h"
#include "platform/base/checked.h"

class CommandParams {
public:
    explicit CommandParams(const cEdCommand& command) : m_Params(command.m_Params) {}
    std::int32_t operator[](std::int32_t index) const { return VecAt(m_Params, index); }

private:
    const cVector<std::int32_t>& m_Params;
};
