#include "data/flow/flow.h"

#include <algorithm>
#include <boost/make_shared.hpp>

// ---------------------------------------------------------------------------
// cEdFlow

cEdFlow::cEdFlow() = default;
cEdFlow::cEdFlow(const cEdFlow& source) = default;
cEdFlow& cEdFlow::operator=(const cEdFlow& source) = default;
cEdFlow::~cEdFlow() = default;

void cEdFlow::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_nId);
    AddByte(&m_nRunGroup);
    AddByte(&m_bTest);
    AddByte(&m_nCondMode);
    AddByte(&m_bCondLatch);
    AddByte(&m_nTrigger);
    AddByte(&m_nKeyTolerance);
    AddByte(&m_bKeyContinuous);
}

void cEdFlow::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadConditionList(in, m_CondList);
    ReadKeyConditionList(in, m_KeyCondList);
    ReadCommandList(in, m_CommandList);
    const std::int32_t version = in.Version();
    if (version < 217) {
        // Triggers were inserted at 11 (after 131) and at 5 (at 164).
        if (version <= 131 && m_nTrigger >= 11) m_nTrigger = static_cast<std::int8_t>(m_nTrigger + 1);
        if (version < 163 && m_nTrigger != 0) m_nRunGroup = 0;
        if (version < 164 && m_nTrigger >= 5) m_nTrigger = static_cast<std::int8_t>(m_nTrigger + 2);
    }
    Validate();
}

void cEdFlow::Write(cRecordWriter& out) {
    Validate();
    cRecord::Write(out);
    WriteRecordList(out, m_CondList);
    WriteRecordList(out, m_KeyCondList);
    WriteRecordList(out, m_CommandList);
}

// Conditions and key conditions have nothing to validate.
void cEdFlow::Validate() {
    for (cEdCommand& command : m_CommandList) command.Validate();
}

void cEdFlow::ValidateCommands() {
    for (cEdCommand& command : m_CommandList) command.CheckPaletteRefs();
}

// ---------------------------------------------------------------------------
// Lists and copies

void ReadCommandList(cRecordReader& in, cVector<cEdCommand>& list) {
    cEdCommand prototype;
    prototype.Reset();
    ReadRecordList(in, list, prototype);
}

void ReadFlowList(cRecordReader& in, cVector<cEdFlow>& list) {
    cEdFlow prototype;
    prototype.Clear();
    prototype.m_nKeyTolerance = 3;
    ReadRecordList(in, list, prototype);
}

void EraseTestFlows(cVector<cEdFlow>& list) {
    std::erase_if(list, [](const cEdFlow& flow) { return flow.m_bTest != 0; });
}

// A new default object assigned every member of the source is the source's
// copy: made as one, in one allocation with its count.
void CopyMove(boost::shared_ptr<cEdMove>& copy, const boost::shared_ptr<cEdMove>& source) {
    // Held here, so that copying a command onto itself keeps its parameters.
    const boost::shared_ptr<cEdMove> from = source;
    copy.reset();
    if (from) copy = boost::make_shared<cEdMove>(*from);
}

void CopyShot(boost::shared_ptr<cEdShot>& copy, const boost::shared_ptr<cEdShot>& source) {
    // Held here, so that copying a command onto itself keeps its parameters.
    const boost::shared_ptr<cEdShot> from = source;
    copy.reset();
    if (from) copy = boost::make_shared<cEdShot>(*from);
}
