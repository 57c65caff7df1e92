// Shared by the definition and common palette tests: a reading context that
// pairs the small project's databases with real palettes (a common palette
// read in place, and a stage palette of one default entry per list, as the
// stage data holds before a stage is loaded), the bridge to the Python
// reference (tests/reference/definitions.py) and the members of each record
// in the reference's dump form.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/common_palette/palette_read_context.h"
#include "flow_fixture.h"
#include "support/files.h"
#include "support/reference.h"

namespace deftest {

using flowtest::Hex;
using flowtest::Lines;

inline std::string RunDefinitions(const std::string& arguments) {
    return testref::Run("definitions.py", arguments);
}

// A file written by the reference from JSON values (in the program's code
// page, as its literals are); the offsets of its count words.
inline std::vector<std::size_t> WriteFixture(const std::string& kind, const std::string& values,
                                             const std::string& out, int version = 217) {
    testfiles::Write("values.json", values);
    return testref::Offsets(RunDefinitions("write " + kind + " values.json " + out + " --version " +
                                            std::to_string(version)));
}

struct cFixtureFile {
    std::string kind;
    std::string values;  // JSON
    std::string out;
    int version = 217;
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
    RunDefinitions("batch batch.json");
}

// The context of the reference's reading: the small project's databases and
// the palette counts outside the palette being read.
inline std::string ReferenceContext(const cReadContext& context, bool keepTestFlows) {
    static const char* const names[] = {"AnimeSet",    "Anime",     "BmpCharaExc", "SwordType", "Effect",
                                        "CharaEffect", "ScrEffect", "Picture",     "Sound",     "Bgm"};
    std::string json = R"({"db": {)";
    for (std::int32_t i = 0; i < kDbListCount; ++i)
        json += std::string(i ? ", " : "") + "\"" + names[i] + "\": " +
                std::to_string(context.DatabaseCount(static_cast<DbList>(i)));
    json += "}";
    for (const auto& [name, palette] : {std::pair{"common", PaletteKind::Common}, {"stage", PaletteKind::Stage}}) {
        json += std::string(", \"") + name + "\": [";
        for (const PaletteList list : {PaletteList::Blocks, PaletteList::Charas, PaletteList::Items})
            json += std::to_string(context.PaletteCount(palette, list)) + (list != PaletteList::Items ? ", " : "");
        json += "]";
    }
    return json + R"(, "keep_test_flows": )" + (keepTestFlows ? "true" : "false") + "}";
}

// The reference's readings of files, in dump form (sorted lines), by file.
inline std::vector<std::string> ReferenceDumps(const std::string& kind, const cReadContext& context,
                                               const std::vector<std::string>& files) {
    testfiles::Write("context.json", ReferenceContext(context, !context.DropTestFlows()));
    std::string arguments = "read " + kind + " context.json";
    for (const std::string& file : files) arguments += " " + file;
    std::istringstream in(RunDefinitions(arguments));
    std::vector<std::string> dumps;
    Lines lines;
    const auto flush = [&] {
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        dumps.push_back(out);
        lines.clear();
    };
    bool started = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0) {
            if (started) flush();
            started = true;
        } else if (line.rfind("version ", 0) != 0) {
            lines.push_back(line);
        }
    }
    if (started) flush();
    return dumps;
}

inline std::string ReferenceDump(const std::string& kind, const cReadContext& context, const std::string& file) {
    const std::vector<std::string> dumps = ReferenceDumps(kind, context, {file});
    return dumps.empty() ? std::string("no reading") : dumps.front();
}

// ---------------------------------------------------------------------------
// Members by name

#define QV_DEF(member) lines.push_back(prefix + #member " " + Hex(&d.member, sizeof(d.member)))

template <class T>
void DumpNested(Lines& lines, const std::string& prefix, const char* name, const cVector<T>& list) {
    lines.push_back(prefix + name + " " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        flowtest::DumpInto(lines, prefix + name + "[" + std::to_string(i) + "].", list[i]);
}

template <class T>
void DumpShared(Lines& lines, const std::string& prefix, const T& d) {
    QV_DEF(m_nCol); QV_DEF(m_nRow); QV_DEF(m_nTplSrc); QV_DEF(m_nTplIndex); QV_DEF(m_nCondMode);
    QV_DEF(m_bCondLatch);
    lines.push_back(prefix + "m_Inherit " + Hex(d.m_Inherit.data(), d.m_Inherit.size()));
    lines.push_back(prefix + "m_strName " + Hex(d.m_strName.data(), d.m_strName.size()));
    DumpNested(lines, prefix, "m_CondList", d.m_CondList);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cBlockData& d) {
    DumpShared(lines, prefix, d);
    QV_DEF(m_nImage); QV_DEF(m_nImageSrc); QV_DEF(m_nImageSub); QV_DEF(m_nLayer); QV_DEF(m_bHidden);
    QV_DEF(m_nMarkOn); QV_DEF(m_nMark); QV_DEF(m_nSolid); QV_DEF(m_nPassLayer); QV_DEF(m_nSpecial);
    QV_DEF(m_nSpecialParam); QV_DEF(m_nItemSrc); QV_DEF(m_nItemIndex); QV_DEF(m_bFixed);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cItemData& d) {
    DumpShared(lines, prefix, d);
    QV_DEF(m_nPlaceOffX); QV_DEF(m_nPlaceOffY); QV_DEF(m_nImage); QV_DEF(m_nImageSrc); QV_DEF(m_nImageSub);
    QV_DEF(m_nLayer); QV_DEF(m_bHidden); QV_DEF(m_nMarkOn); QV_DEF(m_nMark); QV_DEF(m_nTakeKind);
    QV_DEF(m_bTakePicture); QV_DEF(m_nSize); QV_DEF(m_nTakeSound);
    DumpNested(lines, prefix, "m_CommandList", d.m_CommandList);
}

inline void DumpInto(Lines& lines, const std::string& prefix, const cCharaData& d) {
    DumpShared(lines, prefix, d);
    QV_DEF(m_nHeldItem); QV_DEF(m_nFacing); QV_DEF(m_nCopies); QV_DEF(m_nCopyOffX); QV_DEF(m_nCopyOffXStep);
    QV_DEF(m_nCopyOffY); QV_DEF(m_nCopyOffYStep); QV_DEF(m_bCopyMirrorX); QV_DEF(m_bCopyMirrorY);
    QV_DEF(m_nImage); QV_DEF(m_nImageSrc); QV_DEF(m_nImageSub); QV_DEF(m_nAnimeSet); QV_DEF(m_nZ);
    QV_DEF(m_bHidden); QV_DEF(m_nAppearEffect); QV_DEF(m_nAppearMode); QV_DEF(m_bAppearLoop);
    QV_DEF(m_nDeathEffect); QV_DEF(m_nDeathMode); QV_DEF(m_nMarkOn); QV_DEF(m_nMark); QV_DEF(m_nKind);
    QV_DEF(m_nInput); QV_DEF(m_nLayer); QV_DEF(m_nCharaId); QV_DEF(m_nMove); QV_DEF(m_bFacingFixed);
    QV_DEF(m_nInvincible); QV_DEF(m_bBlockChara); QV_DEF(m_nSize); QV_DEF(m_bScrollSync); QV_DEF(m_nLight);
    QV_DEF(m_nSight); QV_DEF(m_nMaxHP); QV_DEF(m_nMaxSP); QV_DEF(m_nStop); QV_DEF(m_nBoxKind); QV_DEF(m_nPower);
    QV_DEF(m_nImpact); QV_DEF(m_nHitEffect); QV_DEF(m_nDefence); QV_DEF(m_nImpactResist); QV_DEF(m_nScore);
    QV_DEF(m_nCharaExtra2); QV_DEF(m_bGroupOn); QV_DEF(m_nGroup); QV_DEF(m_nActRange); QV_DEF(m_nActOption);
    DumpNested(lines, prefix, "m_FlowList", d.m_FlowList);
}

#undef QV_DEF

template <class T>
void DumpDefinitions(Lines& lines, const char* name, const cVector<T>& list) {
    lines.push_back(std::string(name) + " " + std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        DumpInto(lines, std::string(name) + "[" + std::to_string(i) + "].", list[i]);
}

inline void DumpInto(Lines& lines, const std::string&, const cCommonPalette& palette) {
    DumpDefinitions(lines, "m_Blocks", palette.m_Blocks);
    DumpDefinitions(lines, "m_Charas", palette.m_Charas);
    DumpDefinitions(lines, "m_Items", palette.m_Items);
}

template <class T>
std::string Dump(const T& record) {
    Lines lines;
    DumpInto(lines, "", record);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// Every definition test reads against the small project's databases, with
// test flows dropped, and with the palettes below: the common palette (read
// in place by the tests that read palette files) and the stage palette of one
// default entry per list.
class DefinitionTest : public flowtest::FlowTest {
protected:
    cCommonPalette m_Common;
    cVector<cBlockData> m_StageBlocks{DefaultBlock()};
    cVector<cCharaData> m_StageCharas{DefaultChara()};
    cVector<cItemData> m_StageItems{DefaultItem()};
    cPaletteReadContext m_Palettes{m_Common.Lists(), {&m_StageBlocks, &m_StageCharas, &m_StageItems}, &m_Context};
    cReadContextScope m_PaletteScope{m_Palettes};
};

}  // namespace deftest
