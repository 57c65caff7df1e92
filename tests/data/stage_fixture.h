// Shared by the stage tests: the bridge to the Python reference
// (tests/reference/stage.py), the stage's members in the reference's dump
// form, and a fixture that reads against the small project (database counts,
// common palette counts of 4) with a fresh log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/stage/stage_data.h"
#include "definitions_fixture.h"
#include "support/files.h"
#include "support/reference.h"

namespace stagetest {

using flowtest::Hex;
using flowtest::Lines;

// Fixes the script name, so callers pass just a subcommand and its arguments, as in "write-all
// stage_values.json v 154 165 180". What the run returns is read as text by WriteFixture for the
// offsets and by ReferenceDumps for the dumps.
inline std::string RunStage(const std::string& arguments) { return testref::Run("stage.py", arguments); }

// A stage file written by the reference from JSON values (in the program's
// code page); the offsets of its count words.
inline std::vector<std::size_t> WriteFixture(const std::string& values, const std::string& out, int version = 217) {
    // The values travel through one fixed file name, so each call replaces the values of the one
    // before.
    testfiles::Write("stage_values.json", values);
    return testref::Offsets(RunStage("write stage_values.json " + out + " --version " + std::to_string(version)));
}

// Puts a dump into byte order, so that two dumps compare equal whatever order their lines were
// collected in. Index 10 thus sorts before index 2, on both sides alike. The list is taken by
// value, which leaves the caller's own order alone.
inline std::string Sorted(Lines lines) {
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The reference's readings, one dump per file; in place: every file read
// into one stage, in order.
inline std::vector<std::string> ReferenceDumps(const cReadContext& context, const std::vector<std::string>& files,
                                               bool inPlace = false) {
    // The reference has to read under the same conditions as the stage under test, so the context
    // goes along as a file. The second argument is the inverse of DropTestFlows().
    testfiles::Write("stage_context.json", deftest::ReferenceContext(context, !context.DropTestFlows()));
    std::string arguments = "read stage_context.json";
    // The order here is the order of the returned dumps; callers match files[i] with entry i.
    for (const std::string& file : files) arguments += " " + file;
    if (inPlace) arguments += " --in-place";
    std::istringstream in(RunStage(arguments));
    std::vector<std::string> dumps;
    Lines lines;
    // Tells the first header from the later ones. Without it an empty dump would be pushed ahead
    // of the first file's and shift every index by one.
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        // A line beginning with "== " opens the next file's section; searching backwards from
        // position 0 makes rfind a plain prefix test.
        if (line.rfind("== ", 0) == 0) {
            if (started) dumps.push_back(Sorted(lines));
            lines.clear();
            started = true;
        } else {
            lines.push_back(line);
        }
    }
    // No header follows the last section, so it is closed here. Output without a header yields an
    // empty vector, which the callers' size checks catch.
    if (started) dumps.push_back(Sorted(lines));
    return dumps;
}

// Expects lines, prefix and s in the scope that uses it. The member's own bytes are dumped, so
// doubles compare bit for bit without rounding, and padding between members never enters the dump.
#define QV_STAGE(member) lines.push_back(prefix + #member " " + Hex(&s.member, sizeof(s.member)))

inline void DumpInto(Lines& lines, const std::string& prefix, const cScreenOutData& s) {
    QV_STAGE(m_bLeft); QV_STAGE(m_bRight); QV_STAGE(m_bTop); QV_STAGE(m_bBottom);
    QV_STAGE(m_nLeft); QV_STAGE(m_nRight); QV_STAGE(m_nTop); QV_STAGE(m_nBottom);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cBackgroundData& s) {
    QV_STAGE(m_bShow); QV_STAGE(m_nFillKind); QV_STAGE(m_nColor); QV_STAGE(m_nDepth); QV_STAGE(m_dFactorX);
    QV_STAGE(m_dFactorY); QV_STAGE(m_bAutoX); QV_STAGE(m_bAutoY); QV_STAGE(m_dOffsetX); QV_STAGE(m_dOffsetY);
    // A string is dumped by its characters; the bytes of the string object itself would hold a
    // pointer that changes from run to run.
    lines.push_back(prefix + "m_strImage " + Hex(s.m_strImage.data(), s.m_strImage.size()));
}

// Covers the stage's plain members and its name, while Dump adds the lists. A member left out here
// goes uncompared, or shows as a missing line if the reference prints it.
inline void DumpRaw(Lines& lines, const std::string& prefix, const cStageData& s) {
    QV_STAGE(m_nMapWidth); QV_STAGE(m_nEditorValue1); QV_STAGE(m_nEditorValue2); QV_STAGE(m_nMapHeight);
    QV_STAGE(m_bRangeLeft); QV_STAGE(m_bRangeRight); QV_STAGE(m_bRangeTop); QV_STAGE(m_bRangeBottom);
    QV_STAGE(m_nRangeLeft); QV_STAGE(m_nRangeRight); QV_STAGE(m_nRangeTop); QV_STAGE(m_nRangeBottom);
    QV_STAGE(m_nFrameRate); QV_STAGE(m_bTimer); QV_STAGE(m_nTimerStart); QV_STAGE(m_nTimerWarn);
    QV_STAGE(m_bAutoScrollX); QV_STAGE(m_bAutoScrollY); QV_STAGE(m_nAutoScrollX); QV_STAGE(m_nAutoScrollY);
    QV_STAGE(m_dGravity); QV_STAGE(m_nHitLevel); QV_STAGE(m_nAttackJudges); QV_STAGE(m_nBgm); QV_STAGE(m_bBgmLoop);
    QV_STAGE(m_bKeepBgm); QV_STAGE(m_bLayered); QV_STAGE(m_bTakeOver); QV_STAGE(m_bHandOver); QV_STAGE(m_bStatusBar);
    QV_STAGE(m_bAutoAdvance); QV_STAGE(m_bStartBanner); QV_STAGE(m_bClearPicture); QV_STAGE(m_bGameOverPicture);
    QV_STAGE(m_nHeroBodyW); QV_STAGE(m_nHeroBodyH); QV_STAGE(m_nHeroBodyFlyW); QV_STAGE(m_nHeroBodyFlyH);
    QV_STAGE(m_nHeroCharaBoxW); QV_STAGE(m_nHeroCharaBoxH); QV_STAGE(m_nHeroCharaBoxFlyW);
    QV_STAGE(m_nHeroCharaBoxFlyH); QV_STAGE(m_nHeroShotBoxW); QV_STAGE(m_nHeroShotBoxH); QV_STAGE(m_nHeroItemBoxW);
    QV_STAGE(m_nHeroItemBoxH); QV_STAGE(m_bHeroBodyBottom); QV_STAGE(m_bHeroBodyFlyBottom);
    QV_STAGE(m_bHeroCharaBoxBottom); QV_STAGE(m_bHeroCharaBoxFlyBottom); QV_STAGE(m_nShowBody);
    QV_STAGE(m_nShowCharaBox); QV_STAGE(m_nShowShotBox); QV_STAGE(m_nShowItemBox); QV_STAGE(m_nColorBody);
    QV_STAGE(m_nColorCharaBox); QV_STAGE(m_nColorShotBox); QV_STAGE(m_nColorItemBox); QV_STAGE(m_nCharaBodyW);
    QV_STAGE(m_nCharaBodyH); QV_STAGE(m_nCharaBodyFlyW); QV_STAGE(m_nCharaBodyFlyH); QV_STAGE(m_nCharaBoxW);
    QV_STAGE(m_nCharaBoxH); QV_STAGE(m_nCharaBoxFlyW); QV_STAGE(m_nCharaBoxFlyH); QV_STAGE(m_nCharaShotBoxW);
    QV_STAGE(m_nCharaShotBoxH); QV_STAGE(m_bCharaBodyBottom); QV_STAGE(m_bCharaBodyFlyBottom);
    QV_STAGE(m_bCharaBoxBottom); QV_STAGE(m_bCharaBoxFlyBottom); QV_STAGE(m_nItemW); QV_STAGE(m_nItemH);
    QV_STAGE(m_nShotAttackW); QV_STAGE(m_nShotAttackH); QV_STAGE(m_nShotW); QV_STAGE(m_nShotH);
    QV_STAGE(m_nCharaShotAttackW); QV_STAGE(m_nCharaShotAttackH); QV_STAGE(m_nCharaShotW); QV_STAGE(m_nCharaShotH);
    QV_STAGE(m_nEditorValue3); QV_STAGE(m_nBorderX); QV_STAGE(m_nBorderY); QV_STAGE(m_nSubSteps);
    QV_STAGE(m_dSubSteps); QV_STAGE(m_dSubSteps2); QV_STAGE(m_dSpeedLimit); QV_STAGE(m_dGravityStep);
    QV_STAGE(m_dSpeedLimitStep); QV_STAGE(m_nSubSteps8); QV_STAGE(m_bOnScreenOnly); QV_STAGE(m_nHeroAgainstTime);
    QV_STAGE(m_nHeroInvincibleTime); QV_STAGE(m_nCharaAgainstTime); QV_STAGE(m_nCharaInvincibleTime);
    QV_STAGE(m_nTenth);
    lines.push_back(prefix + "m_strName " + Hex(s.m_strName.data(), s.m_strName.size()));
}

#undef QV_STAGE

// The element type picks the DumpInto overload. The count line comes first, so an empty list still
// leaves a trace: two backgrounds give "m_Backgrounds 2" and then lines prefixed
// "m_Backgrounds[0]." and "m_Backgrounds[1].".
template <class T>
void DumpRecords(Lines& lines, const char* name, const cVector<T>& list) {
    lines.push_back(std::string(name) + " " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        DumpInto(lines, std::string(name) + "[" + std::to_string(i) + "].", list[i]);
}

// Every member of a stage; usable: the read found its map size playable.
inline std::string Dump(const cStageData& s, bool usable = true) {
    Lines lines;
    DumpRaw(lines, "", s);
    // The kinds are 32-bit integers, hence four bytes each: five kinds are dumped as 20 bytes.
    lines.push_back("m_RankKinds " + std::to_string(s.m_RankKinds.size()) + " " +
                    Hex(s.m_RankKinds.data(), s.m_RankKinds.size() * 4));
    for (std::size_t i = 0; i < s.m_ScreenOut.size(); ++i)
        DumpInto(lines, "m_ScreenOut[" + std::to_string(i) + "].", s.m_ScreenOut[i]);
    // The definition lists go through the helper of the definitions fixture, so their dump form is
    // kept in one place.
    deftest::DumpDefinitions(lines, "m_PaletteBlocks", s.m_PaletteBlocks);
    deftest::DumpDefinitions(lines, "m_PaletteCharas", s.m_PaletteCharas);
    deftest::DumpDefinitions(lines, "m_PaletteItems", s.m_PaletteItems);
    deftest::DumpDefinitions(lines, "m_Blocks", s.m_Blocks);
    deftest::DumpDefinitions(lines, "m_Charas", s.m_Charas);
    deftest::DumpDefinitions(lines, "m_Items", s.m_Items);
    DumpRecords(lines, "m_Backgrounds", s.m_Backgrounds);
    lines.push_back("m_StageTexts " + std::to_string(s.m_StageTexts.size()));
    for (std::size_t i = 0; i < s.m_StageTexts.size(); ++i)
        lines.push_back("m_StageTexts[" + std::to_string(i) + "].m_strText " +
                        Hex(s.m_StageTexts[i].m_strText.data(), s.m_StageTexts[i].m_strText.size()));
    // The verdict of the read is part of the dump, so a disagreement over it fails the same string
    // comparison as a wrong member.
    lines.push_back(std::string("usable ") + (usable ? "1" : "0"));
    return Sorted(lines);
}

// A file read into the stage as the loader reads it, in dump form.
inline std::string LoadAndDump(cStageData& stage, const std::string& file) {
    // A false result is recorded and not asserted, because cut and damaged files must still be
    // dumped and compared. The stage belongs to the caller: passing the same one again reads the
    // next file over the values already there.
    const bool usable = stage.Load(file);
    return Dump(stage, usable);
}

// Every stage test starts with a fresh log and data version and reads
// against the small project.
using StageTest = flowtest::FlowTest;

}  // namespace stagetest
