// Flows as they are stored in character and item definitions: a flow with its
// conditions, key sequence and commands, and the commands with their
// parameters, text, movement and shot parameters and sub-flows.
//
// Reading converts older data, repairs references into the databases
// (Validate, against the reading context) and drops test flows of command
// sub-flows when the context says so; the references into the palettes are
// repaired later, by CheckPaletteRefs, once the palettes are complete.
//
// After Validate a command's type lies inside its command table, it has
// exactly as many parameters as the table gives, and a command whose type
// uses movement or shot parameters has them: the runners may use all three
// without a test.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "data/flow/condition.h"
#include "data/flow/move_shot.h"
#include "platform/base/record.h"

class cEdCommand;

class cEdFlow : public cRecord {
public:
    std::uint8_t m_nId = 0;        // 0 none, 1-26 the letters A-Z
    std::uint8_t m_nRunGroup = 0;  // 0 none, 1-26; for trigger 0 only
    std::uint8_t m_bTest = 0;
    cVector<cEdCondition> m_CondList;
    std::uint8_t m_nCondMode = 0;  // 0 all hold, 1 at least one holds
    std::uint8_t m_bCondLatch = 0;
    std::int8_t m_nTrigger = 0;
    std::uint8_t m_nKeyTolerance = 3;
    std::uint8_t m_bKeyContinuous = 0;
    cVector<cEdKeyCondition> m_KeyCondList;  // oldest first
    cVector<cEdCommand> m_CommandList;

    // Out of line: a flow's commands hold flows in turn.
    cEdFlow();
    cEdFlow(const cEdFlow& source);
    cEdFlow& operator=(const cEdFlow& source);
    ~cEdFlow() override;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Validates first.
    void Write(cRecordWriter& out) override;

    // cEdCommand::Validate on every command.
    void Validate();
    // cEdCommand::CheckPaletteRefs on every command.
    void ValidateCommands();
};

class cEdCommand : public cRecord {
public:
    std::uint8_t m_bItem = 0;  // not 0: an item command
    std::int8_t m_nType = 0;
    cVector<std::int32_t> m_Params;
    std::string m_strText;
    boost::shared_ptr<cEdMove> m_pMove;
    boost::shared_ptr<cEdShot> m_pShot;
    std::int16_t m_nTime = 0;      // tenths of a second
    std::int16_t m_nTimeStep = 0;  // per copy of a multiple placement
    std::uint8_t m_bNoWait = 0;
    std::int16_t m_nSound = 0;  // Sound database, 0 none
    std::uint8_t m_nSoundCond = 1;
    std::int16_t m_nAnime = 0;  // Anime database, 0 none
    cVector<cEdFlow> m_SubFlows;

    cEdCommand() = default;
    // A copy gets movement and shot parameters of its own.
    cEdCommand(const cEdCommand& source);
    cEdCommand& operator=(const cEdCommand& source);
    ~cEdCommand() override = default;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Validates first.
    void Write(cRecordWriter& out) override;

    // Cleared (text empty), without movement and shot parameters, sound
    // condition 1; parameters and sub-flows stay.
    void Reset();
    // Database references and the parameter count; also the sub-flows.
    void Validate();
    // Palette references; also the sub-flows.
    void CheckPaletteRefs();

    bool IsItem() const { return m_bItem != 0; }

private:
    void ConvertOldParams(std::int32_t version);
    void CopyMembers(const cEdCommand& source);
};

// The list readers of every owner of such a list (definitions, commands).
void ReadCommandList(cRecordReader& in, cVector<cEdCommand>& list);
void ReadFlowList(cRecordReader& in, cVector<cEdFlow>& list);

// Erases the flows whose test flag is set; the others keep their order.
void EraseTestFlows(cVector<cEdFlow>& list);

// The copy's own parameters, equal to the source's (none when the source has
// none).
void CopyMove(boost::shared_ptr<cEdMove>& copy, const boost::shared_ptr<cEdMove>& source);
void CopyShot(boost::shared_ptr<cEdShot>& copy, const boost::shared_ptr<cEdShot>& source);

// How deep command sub-flows may nest in a file (the editor nests two
// levels); deeper data is read as the end of the file.
inline constexpr std::int32_t kMaxSubFlowDepth = 8;
