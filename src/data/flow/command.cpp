#include "data/flow/command_info.h"
#include "data/flow/flow.h"
#include "data/read_context.h"
#include "platform/base/log.h"

namespace {

// Sub-flow lists being read around the current command, on this thread.
thread_local std::int32_t t_nSubFlowDepth = 0;

class cSubFlowLevel {
public:
    cSubFlowLevel() { ++t_nSubFlowDepth; }
    ~cSubFlowLevel() { --t_nSubFlowDepth; }
    cSubFlowLevel(const cSubFlowLevel&) = delete;
    cSubFlowLevel& operator=(const cSubFlowLevel&) = delete;
};

// Data nested deeper than any editor writes is damaged: the rest of the file
// is read as missing, as a file that ends here would be.
void EndFileHere(cRecordReader& in) {
    Log("Record file \"%s\", offset %zu: command sub-flows nested deeper than %d levels; read as the end of the file",
        in.Name().c_str(), in.Offset(), kMaxSubFlowDepth);
    std::uint8_t sink[4096];
    while (!in.AtEnd()) in.ReadRaw(sink, sizeof sink);
}

// Missing parameters are appended as 0, extra ones cut.
void ResizeParams(cVector<std::int32_t>& params, std::int32_t count) {
    params.resize(static_cast<std::size_t>(count), 0);
}

// Parameters k to n - 2 move up one place, the last is lost, k := value.
void InsertParam(cVector<std::int32_t>& params, std::size_t k, std::int32_t value) {
    if (k >= params.size()) return;
    for (std::size_t i = params.size() - 1; i > k; --i) params[i] = params[i - 1];
    params[k] = value;
}

// One up, wrapping as the 32-bit value of the file would.
void Raise(std::int32_t& value) { value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u); }

// A status inserted at t in ステータスの操作: the changed status (parameter 4,
// when parameter 0 chooses a status not of the system, parameter 3) and the
// source status (parameter 13, when parameter 6 takes the value from a status
// not of the system, parameter 12) move up from t.
void ShiftStatusParams(cVector<std::int32_t>& p, std::int32_t t) {
    if (p[0] == 0 && p[3] != 2 && p[4] >= t) Raise(p[4]);
    if (p[6] == 2 && p[12] != 2 && p[13] >= t) Raise(p[13]);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and copies

cEdCommand::cEdCommand(const cEdCommand& source) : cRecord(source) { CopyMembers(source); }

cEdCommand& cEdCommand::operator=(const cEdCommand& source) {
    if (this != &source) {
        cRecord::operator=(source);
        CopyMembers(source);
    }
    return *this;
}

void cEdCommand::CopyMembers(const cEdCommand& source) {
    m_bItem = source.m_bItem;
    m_nType = source.m_nType;
    m_Params = source.m_Params;
    m_strText = source.m_strText;
    CopyMove(m_pMove, source.m_pMove);
    CopyShot(m_pShot, source.m_pShot);
    m_nTime = source.m_nTime;
    m_nTimeStep = source.m_nTimeStep;
    m_bNoWait = source.m_bNoWait;
    m_nSound = source.m_nSound;
    m_nSoundCond = source.m_nSoundCond;
    m_nAnime = source.m_nAnime;
    m_SubFlows = source.m_SubFlows;
    CopyFieldTables(source);
}

void cEdCommand::Reset() {
    Clear();
    m_pMove.reset();
    m_pShot.reset();
    m_nSoundCond = 1;
}

// ---------------------------------------------------------------------------
// The file

void cEdCommand::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddByte(&m_bItem);
    AddByte(&m_nType);
    AddShort(&m_nTime);
    AddShort(&m_nTimeStep);
    AddByte(&m_bNoWait);
    AddShort(&m_nSound);
    AddByte(&m_nSoundCond);
    AddShort(&m_nAnime);
    AddString(&m_strText);
}

void cEdCommand::Read(cRecordReader& in) {
    cRecord::Read(in);
    // Any word but 0 says that the parameters follow.
    m_pMove.reset();
    if (in.ReadWord() != 0) {
        NewMove(m_pMove);
        in.ReadRecord(*m_pMove);
    }
    m_pShot.reset();
    if (in.ReadWord() != 0) {
        NewShot(m_pShot);
        in.ReadRecord(*m_pShot);
    }
    if (t_nSubFlowDepth >= kMaxSubFlowDepth) {
        EndFileHere(in);
        m_SubFlows.clear();
    } else {
        cSubFlowLevel level;
        ReadFlowList(in, m_SubFlows);
    }
    ReadValueList(in, m_Params);
    if (in.Version() < 217) ConvertOldParams(in.Version());
    if (ReadContext().DropTestFlows()) EraseTestFlows(m_SubFlows);
    Validate();
}

void cEdCommand::Write(cRecordWriter& out) {
    Validate();
    cRecord::Write(out);
    out.WriteWord(m_pMove ? 1 : 0);
    if (m_pMove) m_pMove->Write(out);
    out.WriteWord(m_pShot ? 1 : 0);
    if (m_pShot) m_pShot->Write(out);
    WriteRecordList(out, m_SubFlows);
    WriteValueList(out, m_Params);
}

// The parameters of older files, in the order the versions changed them. The
// rules that read parameters first bring the list to the table's count, so
// that a command stored with fewer parameters is converted like the others
// (missing ones are 0, which no rule moves).
void cEdCommand::ConvertOldParams(std::int32_t version) {
    const bool item = IsItem();
    const std::int32_t type = m_nType;
    // The rule of character type t, which item commands have at t - 15 when
    // the item table holds it.
    const auto is = [&](std::int32_t charaType) {
        return item ? charaType >= kCmdStageClear && type == charaType - kItemCommandShift : type == charaType;
    };
    const auto tableCount = [&]() { return FindCommandInfo(item, type)->m_nParamCount; };

    if (version < 145 && is(kCmdStageClear)) ResizeParams(m_Params, 5);
    if (version < 166 && is(kCmdBgm)) {
        ResizeParams(m_Params, 2);
        m_Params[1] = 1;
    }
    if (version < 168 && is(kCmdStatusOp)) {
        ResizeParams(m_Params, tableCount());
        ShiftStatusParams(m_Params, 10);
    }
    if (version < 189 && is(kCmdSetTarget)) {
        ResizeParams(m_Params, 10);
        InsertParam(m_Params, 2, 0);
    }
    if (version < 194 && is(kCmdPicture)) {
        ResizeParams(m_Params, 11);
        InsertParam(m_Params, 6, 1);
    }
    if (version < 195 && (is(kCmdCharaEffect) || is(kCmdScrEffect))) {
        ResizeParams(m_Params, 3);
        InsertParam(m_Params, 1, 0);
    }
    if (version < 203 && !item && (type == kCmdSummonChara || type == kCmdSummonItem)) m_Params.clear();
    if (version < 203 && !item && type == kCmdFlowOperation) ResizeParams(m_Params, 3);
    if (version < 203 && is(kCmdStatusOp)) {
        ResizeParams(m_Params, tableCount());
        ShiftStatusParams(m_Params, 5);
    }
    if (version < 210 && is(kCmdStatusOp2)) {
        ResizeParams(m_Params, tableCount());
        if (m_Params[0] != 2 && m_Params[1] >= 6) Raise(m_Params[1]);
    }
}
