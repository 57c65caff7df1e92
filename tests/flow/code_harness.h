// Runs code texts through ExecCode and through the independent reference
// (tests/reference/code_language.py) from one state, and reports both the
// same way: error flag, draws, the box or log line or checked access, close
// requests, every variable, status and system value, the scroll axes, the
// HP check, the darkness rebuilds and the gauges.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "flow/code_language.h"
#include "host/crt.h"
#include "platform/base/log.h"
#include "play/targets.h"
#include "support/files.h"
#include "support/main_window_probe.h"
#include "support/play_fixture.h"
#include "support/reference.h"

namespace codetest {

// Read by both JsonObject and ApplyObject: a field added here has to go into both, or the two
// evaluators start from different states. v[k] stands for the variable numbered k + 1.
// Initializers that name the fields must keep to the order of declaration.
struct ObjectState {
    std::int32_t kind = 1;
    std::int32_t v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t hp = 10, sp = 0, mhp = 10, msp = 0, cid = 0, z = 0, mark = 0, sight = 0;
    std::int32_t power = 0, imp = 0, def = 0, impd = 0, stop = 10, getsc = 0;
};

struct SystemState {
    std::int32_t time = 0, scrlx = 0, scrly = 0, autox = 0, autoy = 0, score = 0, life = 3;
};

// The start shared by a whole list of cases. The two maps are sparse: an index left out starts at
// 0, because Apply zeroes the variables before it writes the entries.
struct WorldState {
    std::map<std::int32_t, std::int32_t> common, stage;
    ObjectState my, tg, pl{.kind = 0};
    SystemState system;
};

// Table rows fill these fields by position, so their order matters: {"tg.hp = 0", 1, "my", ""} is
// a text with seed 1, run by my with no target.
struct Case {
    std::string text;
    unsigned seed = 1;
    std::string self = "my";    // who runs the code: "my" or "pl"
    std::string target = "tg";  // its target, "" for none
    std::int32_t life = -1;     // the lives instead of the state's, when not -1
};

inline std::string JsonText(const std::string& bytes) {
    std::string out = "\"";
    // Unsigned, since 0x82 in a signed char would be negative, and %04x would then print eight
    // digits instead of 0082.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

inline std::string JsonObject(const ObjectState& o) {
    std::ostringstream s;
    s << "{\"kind\":" << o.kind << ",\"v\":[";
    for (int k = 0; k < 8; ++k) s << (k ? "," : "") << o.v[k];
    s << "],\"hp\":" << o.hp << ",\"sp\":" << o.sp << ",\"mhp\":" << o.mhp << ",\"msp\":" << o.msp
      << ",\"cid\":" << o.cid << ",\"z\":" << o.z << ",\"mark\":" << o.mark << ",\"sight\":" << o.sight
      << ",\"power\":" << o.power << ",\"imp\":" << o.imp << ",\"def\":" << o.def << ",\"impd\":" << o.impd
      << ",\"stop\":" << o.stop << ",\"getsc\":" << o.getsc << "}";
    return s.str();
}

inline std::string JsonVars(const std::map<std::int32_t, std::int32_t>& vars) {
    std::ostringstream s;
    s << "{";
    bool first = true;
    for (const auto& [index, value] : vars) {
        s << (first ? "" : ",") << "\"" << index << "\":" << value;
        first = false;
    }
    return s.str() + "}";
}

inline std::string Json(const WorldState& state, const std::vector<Case>& cases) {
    const SystemState& y = state.system;
    std::ostringstream s;
    s << "{\"state\":{\"common\":" << JsonVars(state.common) << ",\"stage\":" << JsonVars(state.stage)
      << ",\"objects\":{\"my\":" << JsonObject(state.my) << ",\"tg\":" << JsonObject(state.tg)
      << ",\"pl\":" << JsonObject(state.pl) << "},\"system\":{\"time\":" << y.time << ",\"scrlx\":" << y.scrlx
      << ",\"scrly\":" << y.scrly << ",\"autox\":" << y.autox << ",\"autoy\":" << y.autoy
      << ",\"score\":" << y.score << ",\"life\":" << y.life << "}},\"cases\":[";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        s << (i ? "," : "") << "{\"text\":" << JsonText(c.text) << ",\"seed\":" << c.seed << ",\"self\":\""
          << c.self << "\",\"target\":" << (c.target.empty() ? "null" : "\"" + c.target + "\"");
        // -1 is the mark for the state's own lives, so the key is left out then; a case can't ask
        // for -1 lives.
        if (c.life != -1) s << ",\"life\":" << c.life;
        s << "}";
    }
    s << "]}";
    return s.str();
}

// The reference's report, one block of lines per case.
inline std::vector<std::vector<std::string>> Reference(const WorldState& state, const std::vector<Case>& cases) {
    testfiles::Write("code_cases.json", Json(state, cases));
    std::istringstream in(testref::Run("code_language.py", "run code_cases.json"));
    std::vector<std::vector<std::string>> blocks;
    for (std::string line; std::getline(in, line);) {
        // A line that starts with "case " opens a block, as the first line of Harness::Run's
        // report does; lines before the first such line are dropped. If the script prints none,
        // the result is empty and the size check in ExpectSameAsReference stops the comparison.
        if (line.rfind("case ", 0) == 0) blocks.emplace_back();
        if (!blocks.empty()) blocks.back().push_back(line);
    }
    return blocks;
}

// The program's evaluator over the play fixture: my and tg are characters,
// pl the player.
class Harness {
public:
    Harness() { g_PlayData.Clear(); }

    // Sets up the state, runs the text and writes the report in the reference's line order. The
    // two are compared as text, so a line added, dropped or moved here needs the same change
    // there.
    std::vector<std::string> Run(const WorldState& state, const Case& c, std::size_t number) {
        Apply(state, c);
        InitLog("Report_Game.txt");
        // Both counters run on from case to case, so their values before the code are kept and the
        // report gives differences. They are read after Apply, which keeps the setup out of the
        // count.
        const std::int32_t closes = m_Window.Count(WM_CLOSE);
        const std::int32_t builds = m_Fixture.Scene().m_nDarknessBuilds;
        // Seeding comes last before the code: a draw in between would shift the numbers the code
        // gets and raise the count that Draws finds.
        crt::srand(c.seed);
        cCharaBase& self = Object(c.self);
        ExecCode(c.text, self);

        std::vector<std::string> lines{"case " + std::to_string(number), "error " + std::to_string(g_bCodeError),
                                       "draws " + std::to_string(Draws(c.seed))};
        std::istringstream log(testfiles::Read("Report_Game.txt"));
        for (std::string line; std::getline(log, line);) lines.push_back(Event(line));
        lines.push_back("closes " + std::to_string(m_Window.Count(WM_CLOSE) - closes));
        lines.push_back(Vars("common", g_PlayData.m_CommonVars));
        lines.push_back(Vars("stage", m_Fixture.Scene().m_StageVars));
        for (const char* name : {"my", "tg", "pl"}) lines.push_back(ObjectLine(name, Object(name)));
        const cPlayScene& scene = m_Fixture.Scene();
        lines.push_back("sys " + std::to_string(scene.m_nTimer) + " " + std::to_string(scene.m_nAutoScrollX) + " " +
                        std::to_string(scene.m_nAutoScrollY) + " " + std::to_string(g_PlayData.m_nStageScore) + " " +
                        std::to_string(g_PlayData.m_nLives));
        lines.push_back(ScrollLine("x", scene.m_ScrollX));
        lines.push_back(ScrollLine("y", scene.m_ScrollY));
        lines.push_back("checkhp " + std::to_string(scene.m_bCheckHP));
        lines.push_back("darkness " + std::to_string(scene.m_nDarknessBuilds - builds));
        // ApplyObject gave the object new gauges, so nothing from the case before shows here. The
        // maximum is the one the code left behind, which matters for a text such as "mhp = 20".
        if (self.m_HPGauge.m_nFrames)
            lines.push_back("gauge hp " + std::to_string(GaugeChange(self.m_HPGauge, self.m_Def.m_nMaxHP)));
        if (self.m_SPGauge.m_nFrames)
            lines.push_back("gauge sp " + std::to_string(GaugeChange(self.m_SPGauge, self.m_Def.m_nMaxSP)));
        return lines;
    }

    cCharaBase& Object(const std::string& name) {
        if (name == "my") return m_My;
        if (name == "tg") return m_Tg;
        return m_Fixture.Hero();
    }

private:
    static void ApplyObject(cCharaBase& o, const ObjectState& s) {
        o.m_nKind = s.kind;
        // Nine slots, because the variables count from 1: v[0] goes to slot 1 and v[7] to slot 8,
        // and slot 0 stays 0.
        o.m_Vars.assign(9, 0);
        for (int k = 0; k < 8; ++k) o.m_Vars[static_cast<std::size_t>(k + 1)] = s.v[k];
        o.m_nHP = s.hp;
        o.m_nSP = s.sp;
        cCharaData& d = o.m_Def;
        d.m_nMaxHP = s.mhp;
        d.m_nMaxSP = s.msp;
        d.m_nCharaId = static_cast<std::uint8_t>(s.cid);
        d.m_nZ = static_cast<std::uint8_t>(s.z);
        d.m_nMark = static_cast<std::int16_t>(s.mark);
        d.m_nSight = static_cast<std::uint8_t>(s.sight);
        d.m_nPower = s.power;
        d.m_nImpact = static_cast<std::int8_t>(s.imp);
        d.m_nDefence = s.def;
        d.m_nImpactResist = static_cast<std::uint8_t>(s.impd);
        d.m_nStop = static_cast<std::int16_t>(s.stop);
        d.m_nScore = s.getsc;
        o.m_nSightPx = s.sight * 16;
        o.m_HPGauge = cGauge{};
        o.m_SPGauge = cGauge{};
        SetTarget(o, nullptr);
    }

    void Apply(const WorldState& state, const Case& c) {
        VecFill(g_PlayData.m_CommonVars, 0);
        cPlayScene& scene = m_Fixture.Scene();
        VecFill(scene.m_StageVars, 0);
        for (const auto& [i, v] : state.common) VecAt(g_PlayData.m_CommonVars, i) = v;
        for (const auto& [i, v] : state.stage) VecAt(scene.m_StageVars, i) = v;
        ApplyObject(m_My, state.my);
        ApplyObject(m_Tg, state.tg);
        ApplyObject(m_Fixture.Hero(), state.pl);
        // Has to follow the three ApplyObject calls, since each of them clears its object's
        // target.
        if (!c.target.empty()) SetTarget(Object(c.self), &Object(c.target));
        const SystemState& y = state.system;
        scene.m_nTimer = y.time;
        scene.m_bTimerStopped = 0;
        scene.m_nAutoScrollX = y.scrlx;
        scene.m_nAutoScrollY = y.scrly;
        scene.m_bAutoScrollX = y.autox;
        scene.m_bAutoScrollY = y.autoy;
        // The scroll objects get the same values as the scene fields above, because Run reports
        // both; setting one side alone would start a case with the two apart.
        scene.m_ScrollX.SetAutoScroll(y.autox, y.scrlx);
        scene.m_ScrollY.SetAutoScroll(y.autoy, y.scrly);
        scene.m_bCheckHP = 0;
        g_PlayData.m_nStageScore = y.score;
        g_PlayData.m_nLives = c.life != -1 ? c.life : y.life;
    }

    // Steps of the generator from the seed to its state now.
    static std::int32_t Draws(unsigned seed) {
        // Replays the generator's step until it meets the current state: from seed 1 the first
        // step gives 2745024, so that state means one draw, and an unchanged state means 0. The
        // arithmetic must stay unsigned to wrap at 32 bits.
        unsigned state = seed;
        for (std::int32_t n = 0; n < 1000000; ++n) {
            if (state == crt::RandState()) return n;
            state = state * 214013u + 2531011u;
        }
        return -1;
    }

    // Reduces a log line to what is compared: a message box keeps its text, and a refusal becomes
    // the bare word log, its wording being left to code_language_test.cpp. A line of no known form
    // comes out as unexpected with its text, so it shows in the failure.
    static std::string Event(const std::string& line) {
        const std::string box = testfiles::U8(u8"MessageBox [エラー] ");
        if (line.rfind(box, 0) == 0) return "box " + line.substr(box.size());
        int index = 0, count = 0, size = 0;
        if (std::sscanf(line.c_str(), "err V[%d] ( %d , %d )", &index, &count, &size) == 3)
            return "checked " + std::to_string(index) + " " + std::to_string(count);
        if (line.rfind("Code \"", 0) == 0) return "log";
        return "unexpected " + line;
    }

    // Zeros are skipped: with slots 1 and 3 at 5 and 9 the line reads "common 1=5 3=9". A variable
    // set to 0 thus looks like one not touched.
    static std::string Vars(const char* name, const cVector<std::int32_t>& vars) {
        std::string line = name;
        for (std::size_t i = 0; i < vars.size(); ++i)
            if (vars[i]) line += " " + std::to_string(i) + "=" + std::to_string(vars[i]);
        return line;
    }

    static std::string ObjectLine(const char* name, const cCharaBase& o) {
        const cCharaData& d = o.m_Def;
        // The casts read bytes as signed, so a cid of -5, which ApplyObject stores as 251, reports
        // as -5 again. The order of the numbers is part of the report's format.
        const std::int32_t numbers[] = {o.m_nHP,
                                        o.m_nSP,
                                        d.m_nMaxHP,
                                        d.m_nMaxSP,
                                        static_cast<std::int8_t>(d.m_nCharaId),
                                        static_cast<std::int8_t>(d.m_nZ),
                                        d.m_nMark,
                                        static_cast<std::int8_t>(d.m_nSight),
                                        d.m_nPower,
                                        d.m_nImpact,
                                        d.m_nDefence,
                                        static_cast<std::int8_t>(d.m_nImpactResist),
                                        d.m_nStop,
                                        d.m_nScore,
                                        o.m_nSightPx};
        std::string line = name;
        for (std::size_t k = 1; k <= 8; ++k) line += " " + std::to_string(o.m_Vars[k]);
        for (std::int32_t n : numbers) line += " " + std::to_string(n);
        return line;
    }

    static std::string ScrollLine(const char* axis, const cScroll& scroll) {
        if (!scroll.m_bAuto) return std::string("scroll ") + axis + " 0";
        // Turns the speed per substep back into tenths: 0.5 with 2 substeps gives 10. Rounding is
        // needed as 0.1 has no exact binary form, and truncation could make 9 of 10.
        const long speed = std::lround(scroll.m_dSpeed * g_StageData.m_dSubSteps / 0.1);
        return std::string("scroll ") + axis + " 1 " + std::to_string(speed);
    }

    static long GaugeChange(const cGauge& gauge, std::int32_t maximum) {
        // The change is held on a scale where 50 is the whole maximum, so 25 with a maximum of 10
        // gives 5.
        return std::lround(gauge.m_dChange * maximum / 50.0);
    }

    // Must be declared before m_My and m_Tg: members are built in this order, and both references
    // are bound to characters that the fixture creates.
    testplay::PlayFixture m_Fixture;
    MainWindowProbe m_Window;
    cChara& m_My = m_Fixture.AddChara(testplay::CharaDef(), 3, 0);
    cChara& m_Tg = m_Fixture.AddChara(testplay::CharaDef(), 5, 0);
};

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Every case through both evaluators, compared block by block.
inline void ExpectSameAsReference(const WorldState& state, const std::vector<Case>& cases) {
    const auto reference = Reference(state, cases);
    ASSERT_EQ(reference.size(), cases.size());
    // One harness serves the whole list, with Apply resetting it before each case. The index i
    // becomes the number in the "case" line, so the reference has to count from 0 as well.
    Harness harness;
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Joined(harness.Run(state, cases[i], i)), Joined(reference[i])) << "code: " << cases[i].text;
}

}  // namespace codetest
