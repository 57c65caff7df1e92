// Shared by the flow record tests: a fixed reading context, the bridge to the
// Python reference writer (tests/reference/flows.py), and the members of each
// record by name, in the reference's dump form ("name hex"), listed from the
// records' member tables rather than from their declarations.
#pragma once

#include "support/reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/flow/flow.h"
#include "data/read_context.h"
#include "platform/base/log.h"
#include "support/files.h"

namespace flowtest {

// Databases and palettes of a small project: Anime 5, Sound 4, two sword
// types (frames of 5000 and 6000 tenths; 3 and 4), AnimeSet 3, the effect,
// picture and music lists 3 each; common palette 4 of each, stage palette 2.
inline cFixedReadContext SmallProject() {
    cFixedReadContext context;
    for (std::int32_t i = 0; i < kDbListCount; ++i) context.SetCount(static_cast<DbList>(i), 3);
    context.SetCount(DbList::Anime, 5);
    context.SetCount(DbList::Sound, 4);
    context.SetCount(DbList::SwordType, 2);
    context.m_SwordFrameTimes = {{5000, 6000}, {3, 4}};
    for (const PaletteList list : {PaletteList::Blocks, PaletteList::Charas, PaletteList::Items}) {
        context.SetPaletteCount(PaletteKind::Common, list, 4);
        context.SetPaletteCount(PaletteKind::Stage, list, 2);
    }
    return context;
}

// Runs the reference with fixed arguments and gives its standard output.
inline std::string RunFlows(const std::string& arguments) { return testref::Run("flows.py", arguments); }

// One record file written by the reference; the offsets of its count words.
inline std::vector<std::size_t> WriteFixture(const std::string& kind, const std::string& values,
                                             const std::string& out, int version = 217) {
    testfiles::Write("values.json", values);
    return testref::Offsets(RunFlows("write " + kind + " values.json " + out + " --version " +
                                      std::to_string(version)));
}

struct cFixtureFile {
    std::string kind;
    int version;
    std::string values;  // JSON
    std::string out;
};

// Many fixtures in one run of the reference.
inline void WriteFixtures(const std::vector<cFixtureFile>& fixtures) {
    std::string json = "[";
    for (const cFixtureFile& fixture : fixtures) {
        if (json.size() > 1) json += ",\n";
        json += R"({"kind": ")" + fixture.kind + R"(", "version": )" + std::to_string(fixture.version) +
                R"(, "out": ")" + fixture.out + R"(", "values": )" + fixture.values + "}";
    }
    testfiles::Write("batch.json", json + "]");
    RunFlows("batch batch.json");
}

// ---------------------------------------------------------------------------
// Members by name

inline std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

using Lines = std::vector<std::string>;

#define QV_MEMBER(record, member) \
    lines.push_back(prefix + #member " " + Hex(&(record).member, sizeof((record).member)))

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdCondition& c) {
    QV_MEMBER(c, m_nKind); QV_MEMBER(c, m_nCompare); QV_MEMBER(c, m_nScope); QV_MEMBER(c, m_nObject);
    QV_MEMBER(c, m_nStatus); QV_MEMBER(c, m_nVarIndex); QV_MEMBER(c, m_nSource); QV_MEMBER(c, m_nValue);
    QV_MEMBER(c, m_nRandMin); QV_MEMBER(c, m_nRandMax); QV_MEMBER(c, m_nSrcObject); QV_MEMBER(c, m_nSrcStatus);
    QV_MEMBER(c, m_nSrcScope); QV_MEMBER(c, m_nSrcIndex); QV_MEMBER(c, m_nOp); QV_MEMBER(c, m_bPercent);
    QV_MEMBER(c, m_nRange);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdKeyCondition& k) {
    lines.push_back(prefix + "m_Keys " + Hex(k.m_Keys.data(), k.m_Keys.size()));
    QV_MEMBER(k, m_bMirror); QV_MEMBER(k, m_nMinTime); QV_MEMBER(k, m_nMaxTime); QV_MEMBER(k, m_bAnyTime);
    QV_MEMBER(k, m_nMode);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdMove& m) {
    QV_MEMBER(m, m_nMoveMode); QV_MEMBER(m, m_nDirection); QV_MEMBER(m, m_nAngle); QV_MEMBER(m, m_nAngleStep);
    QV_MEMBER(m, m_bMirrorAngle); QV_MEMBER(m, m_bUseX); QV_MEMBER(m, m_bUseY); QV_MEMBER(m, m_nCellX);
    QV_MEMBER(m, m_nCellY); QV_MEMBER(m, m_nDotX); QV_MEMBER(m, m_nDotY); QV_MEMBER(m, m_nCoordKind);
    QV_MEMBER(m, m_bStopAtTarget); QV_MEMBER(m, m_bFixX); QV_MEMBER(m, m_bFixY); QV_MEMBER(m, m_bMirrorX);
    QV_MEMBER(m, m_bMirrorY); QV_MEMBER(m, m_bTurnBack); QV_MEMBER(m, m_bSnap); QV_MEMBER(m, m_bKeepFacing);
    QV_MEMBER(m, m_nSpeedMode); QV_MEMBER(m, m_nSpeed); QV_MEMBER(m, m_nSpeedStep); QV_MEMBER(m, m_nDistance);
    QV_MEMBER(m, m_nDistanceStep); QV_MEMBER(m, m_bDots); QV_MEMBER(m, m_nRadius); QV_MEMBER(m, m_nRadiusStep);
    QV_MEMBER(m, m_bInertia); QV_MEMBER(m, m_nMaxSpeed); QV_MEMBER(m, m_dTurnFactor); QV_MEMBER(m, m_bNoAnime);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdShot& s) {
    QV_MEMBER(s, m_nPerVolley); QV_MEMBER(s, m_nPattern); QV_MEMBER(s, m_PatternParams);
    QV_MEMBER(s, m_nDirection); QV_MEMBER(s, m_bAim); QV_MEMBER(s, m_nAngle); QV_MEMBER(s, m_nAngleStep);
    QV_MEMBER(s, m_bMirrorAngle); QV_MEMBER(s, m_nSpread); QV_MEMBER(s, m_bRotateLaunch);
    QV_MEMBER(s, m_nExtraVolleys); QV_MEMBER(s, m_nOffsetX); QV_MEMBER(s, m_nOffsetXStep);
    QV_MEMBER(s, m_nOffsetY); QV_MEMBER(s, m_nOffsetYStep); QV_MEMBER(s, m_bMirrorX); QV_MEMBER(s, m_bMirrorY);
    QV_MEMBER(s, m_nGraphic); QV_MEMBER(s, m_nExtraA); QV_MEMBER(s, m_bInvisible); QV_MEMBER(s, m_bOwnerLayer);
    QV_MEMBER(s, m_nLayer); QV_MEMBER(s, m_nExtraB); QV_MEMBER(s, m_nSize); QV_MEMBER(s, m_nExtraC);
    QV_MEMBER(s, m_nSteering); QV_MEMBER(s, m_SteerParams); QV_MEMBER(s, m_bPlainAim); QV_MEMBER(s, m_nSpeed);
    QV_MEMBER(s, m_nSpeedStep); QV_MEMBER(s, m_bAccel); QV_MEMBER(s, m_nAccel); QV_MEMBER(s, m_nAccelStep);
    QV_MEMBER(s, m_bLimitRange); QV_MEMBER(s, m_nRange); QV_MEMBER(s, m_nRangeStep); QV_MEMBER(s, m_bStopAtRange);
    QV_MEMBER(s, m_bLimitLife); QV_MEMBER(s, m_nLife); QV_MEMBER(s, m_nLifeStep); QV_MEMBER(s, m_nBlockMode);
    QV_MEMBER(s, m_nPierce); QV_MEMBER(s, m_bShotVsShot); QV_MEMBER(s, m_nStrength); QV_MEMBER(s, m_nPower);
    QV_MEMBER(s, m_nExtraD); QV_MEMBER(s, m_nImpact); QV_MEMBER(s, m_nHitEffect); QV_MEMBER(s, m_nItemSrc);
    QV_MEMBER(s, m_nItemIndex); QV_MEMBER(s, m_nBlockSummon); QV_MEMBER(s, m_bStagePalette);
    QV_MEMBER(s, m_nSummonIndex); QV_MEMBER(s, m_nSummonLayer); QV_MEMBER(s, m_nExtraE); QV_MEMBER(s, m_nExtraF);
    QV_MEMBER(s, m_nExtraG); QV_MEMBER(s, m_bSummonReversed);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdFlow& f);
inline void DumpInto(Lines& lines, const std::string& prefix, const cEdCommand& c);

template <class T>
void DumpList(Lines& lines, const std::string& prefix, const char* name, const cVector<T>& list) {
    lines.push_back(prefix + name + " " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        DumpInto(lines, prefix + name + "[" + std::to_string(i) + "].", list[i]);
}

template <class T>
void DumpBlock(Lines& lines, const std::string& prefix, const char* name, const boost::shared_ptr<T>& block) {
    lines.push_back(prefix + name + (block ? " 1" : " -"));
    if (block) DumpInto(lines, prefix + name + ".", *block);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdCommand& c) {
    QV_MEMBER(c, m_bItem); QV_MEMBER(c, m_nType); QV_MEMBER(c, m_nTime); QV_MEMBER(c, m_nTimeStep);
    QV_MEMBER(c, m_bNoWait); QV_MEMBER(c, m_nSound); QV_MEMBER(c, m_nSoundCond); QV_MEMBER(c, m_nAnime);
    lines.push_back(prefix + "m_strText " + Hex(c.m_strText.data(), c.m_strText.size()));
    DumpBlock(lines, prefix, "move", c.m_pMove);
    DumpBlock(lines, prefix, "shot", c.m_pShot);
    DumpList(lines, prefix, "m_SubFlows", c.m_SubFlows);
    lines.push_back(prefix + "m_Params " + Hex(c.m_Params.data(), c.m_Params.size() * 4));
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cEdFlow& f) {
    QV_MEMBER(f, m_nId); QV_MEMBER(f, m_nRunGroup); QV_MEMBER(f, m_bTest); QV_MEMBER(f, m_nCondMode);
    QV_MEMBER(f, m_bCondLatch); QV_MEMBER(f, m_nTrigger); QV_MEMBER(f, m_nKeyTolerance);
    QV_MEMBER(f, m_bKeyContinuous);
    DumpList(lines, prefix, "m_CondList", f.m_CondList);
    DumpList(lines, prefix, "m_KeyCondList", f.m_KeyCondList);
    DumpList(lines, prefix, "m_CommandList", f.m_CommandList);
}

#undef QV_MEMBER

// The members in the reference's dump form, sorted (the order of lines is
// not the point).
template <class T>
std::string Dump(const T& record) {
    Lines lines;
    DumpInto(lines, "", record);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The reference's reading of a file, in the same form.
inline std::string ReferenceDump(const std::string& kind, const std::string& file) {
    std::istringstream in(RunFlows("read " + kind + " " + file));
    Lines lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("== ", 0) != 0 && line.rfind("version ", 0) != 0) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Lines of the report log that report a failed checked access (each of
// which would also have asked the game to close).
inline int BadAccessLines() {
    std::istringstream in(testfiles::Read("Report_Game.txt"));
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("err V[") != std::string::npos || line.find("err L[") != std::string::npos) ++count;
    return count;
}

// Every test of the flow records starts with a fresh log and data version and
// reads against the small project.
class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        g_bStripCR = 0;
    }
    // No fixture may run into a failed checked access (a declaration that
    // does not match its file would), unless the test damages counts.
    void TearDown() override {
        if (!m_bBadAccessExpected) {
            EXPECT_EQ(BadAccessLines(), 0) << testfiles::Read("Report_Game.txt");
        }
    }

    bool m_bBadAccessExpected = false;
    cFixedReadContext m_Context = SmallProject();
    cReadContextScope m_Scope{m_Context};
};

}  // namespace flowtest

namespace flowtest {

// A fixture file read into a fresh record of its kind, in dump form.
inline std::string LoadAndDump(const std::string& kind, const std::string& file) {
    const auto load = [&](auto record) {
        EXPECT_TRUE(record.Load(file)) << file;
        return Dump(record);
    };
    if (kind == "condition") return load(cEdCondition());
    if (kind == "keycondition") return load(cEdKeyCondition());
    if (kind == "flow") return load(cEdFlow());
    if (kind == "command") return load(cEdCommand());
    if (kind == "move") return load(cEdMove());
    if (kind == "shot") return load(cEdShot());
    ADD_FAILURE() << "no record kind " << kind;
    return {};
}

// Checks "member=value" expectations against a dump. A value is a number
// (compared at the member's width, so -1 and 255 are the same byte), a
// number with a point (a double), or for m_Params and m_Keys a comma list.
inline void ExpectMembers(const std::string& dump, const std::vector<std::string>& expectations) {
    std::map<std::string, std::string> members;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        members[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    for (const std::string& expectation : expectations) {
        const std::size_t equals = expectation.find('=');
        const std::string name = expectation.substr(0, equals);
        const std::string value = expectation.substr(equals + 1);
        const auto found = members.find(name);
        if (found == members.end()) {
            ADD_FAILURE() << "no member " << name << " in\n" << dump;
            continue;
        }
        const std::string& hex = found->second;
        std::string expected;
        const std::string leaf = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
        if (leaf == "m_Params" || leaf == "m_Keys") {
            std::istringstream items(value);
            for (std::string item; std::getline(items, item, ',');) {
                const auto number = static_cast<std::int32_t>(std::stol(item));
                expected += Hex(&number, leaf == "m_Params" ? 4 : 1);
            }
        } else if (value.find('.') != std::string::npos) {
            const double number = std::stod(value);
            expected = Hex(&number, 8);
        } else {
            const auto number = static_cast<std::int64_t>(std::stoll(value));
            expected = Hex(&number, hex.size() / 2);
        }
        EXPECT_EQ(hex, expected) << name << " expected " << value;
    }
}

}  // namespace flowtest
