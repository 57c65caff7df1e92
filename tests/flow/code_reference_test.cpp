// The code language against its independent reference: a table of texts
// over one state (the language's own cases, every message, each rule of
// tokens, levels, ranges and side effects, and each refusal), then a seeded
// corpus of random texts made of the vocabulary, operators, parentheses,
// dots, commas, digits and blanks.
#include <gtest/gtest.h>

#include <random>

#include "flow/code_harness.h"

namespace {

using codetest::Case;
using codetest::WorldState;

// The cases lean on these numbers: hp starts at 40 of 50, so "hp = hp + 100" has 10 to go, while
// pl starts full at 30 of 30. tg leaves its other fields at the defaults, with no SP at all.
WorldState TableState() {
    WorldState s;
    s.common = {{1, 5}, {3, 9}, {4, -999999}, {255, 1}};
    s.stage = {{1, 2}};
    s.my = {.kind = 1, .v = {1, 2, 3, 4, 5, 6, 7, 8}, .hp = 40, .sp = 5, .mhp = 50, .msp = 10, .cid = 10, .z = 3,
            .mark = 7, .sight = 2, .power = 5, .imp = -3, .def = 4, .impd = 1, .stop = 20, .getsc = 100};
    s.tg = {.kind = 1, .hp = 10, .mhp = 10, .sight = 1};
    s.pl = {.kind = 0, .hp = 30, .sp = 3, .mhp = 30, .msp = 6, .sight = 4};
    s.system = {.time = 120, .scrlx = 10, .scrly = -5, .autox = 1, .autoy = 0, .score = 300, .life = 3};
    return s;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// A row gives a text and, where they differ from the defaults, the seed, who runs it, the target
// and the lives. No row states a result: the reference works it out, so a new case needs just its
// line here.
TEST(CodeLanguage, TableAgainstTheReference) {
    const std::string deep64 = "C1 = " + std::string(64, '(') + "7" + std::string(64, ')');
    const std::string deep65 = "C1 = " + std::string(65, '(') + "7" + std::string(65, ')');
    // Long rows are built by size: "C1 = 1" is 6 bytes, so the padded ones have 5206 and 5119, and
    // 1020 times "(C4) " makes 5100.
    std::vector<Case> cases = {
        // The language's own cases.
        {"C1 = C1 + 2 * 3"},
        {"v1 = 5 - 3 - 1"},
        {"hp = hp + 100"},
        {"mhp = 10"},
        {"C2 = rand(1, 6)", 1},
        {"C2 = rand(1, 6)", 2},
        {"C2 = rand(1, 6)", 77},
        {"C2 = rand(1)"},
        {"C1 = (2 + 3) * 4"},
        {"C1 = 2 + (3"},
        {"C1 = 7 / 0"},
        {"C1 = 7 / 0 %s%n"},
        {"%s%n.hp = 1"},
        {"tg.hp = 0", 1, "my", ""},
        {"pl.life = 5", 1, "my", "tg", 999999},
        {"C3 = abc"},
        // Tokens: blanks, names, prefixes.
        {"C1=6"},
        {"Score = 7"},
        {"Hp = 5"},
        {"C1 =\t6"},
        {"  C1  =   5  "},
        {"C1 = -3"},
        {"C1 = +4"},
        {"zz.hp = 1"},
        {"hp = zz.hp"},
        {"a.b.c = 1"},
        {"pl.zz.hp = 3"},
        {"my.pl.hp = 3"},
        {"C1 = (zz.hp)"},
        {"1.5"},
        {"C1 = 5."},
        {"\x82\xA0.hp = 1"},
        {"sys.C1 = 6"},
        {"C1 = sys.hp"},
        {"C1 = v9"},
        // Levels and results.
        {"C2 = (C1 = 5) + C1"},
        {"C1 = 1 (2)"},
        {"C2 = C1 5"},
        {"C1"},
        {""},
        {"()"},
        {"C1 = 3 * -2"},
        {"C1 = 7 % -3"},
        {"C1 = -7 / 2"},
        {"C1 = 5 / (2 - 2)"},
        {"C1 = 2147483647 + 1"},
        {"C1 = 65536 * 65536 + 3"},
        {"C1 = -2147483648 / -1"},
        {"C1 = -2147483648 % -1"},
        {"C1 = 99999999999"},
        {"C1 = abc(3)"},
        {"abc(1 + 2)"},
        {"my.rand(1, 2)"},
        // rand.
        {"rand(1, 6"},
        {"C1 = rand(1,,6)", 5},
        {"C1 = rand(3, 3)", 5},
        {"C1 = rand(5, 4)", 5},
        {"C1 = rand(10, 1)", 9},
        {"C1 = rand(-5, 5)", 3},
        {"C1 = rand(0, 2147483647)", 4},
        {"C1 = rand(1, 2, 3)"},
        {"C1 = rand(rand(1, 3), 10)", 8},
        {"C1 = rand((1 + 1), C3)", 6},
        // Ranges of an assignment.
        {"sp = 99"},
        {"msp = 0"},
        {"mhp = 0"},
        {"tg.mhp = 5"},
        {"cid = 300"},
        {"cid = -5"},
        {"z = 8"},
        {"mark = 1000"},
        {"sight = 50"},
        {"imp = -50"},
        {"def = -1"},
        {"impd = 21"},
        {"stop = 500"},
        {"getsc = -5000000"},
        {"power = 1000000"},
        {"v8 = 1234567"},
        {"time = 5000"},
        {"score = -1"},
        {"life = 200"},
        {"C1 = life", 1, "my", "tg", 999999},
        {"C1 = time"},
        {"S255 = 4"},
        // Side effects.
        {"tg.hp = 0"},
        {"hp = 0"},
        {"hp = hp - 15 sp = 1"},
        {"sp = sp + 3"},
        {"pl.sight = 10"},
        {"sight = 10"},
        {"sys.scrlx = 100"},
        {"scrly = 999"},
        {"pl.hp = pl.hp - 100", 1, "pl", ""},
        {"tg.v1 = 9", 1, "pl", "my"},
        {"tg.hp = 0", 1, "pl", "my"},
        {"mhp = 20", 1, "pl", "tg"},
        // Refusals: no storage, a misplaced operator, bad indexes, length, depth.
        {"C1 = C2 = 3"},
        {"C1 = 1 = 2"},
        {"5 = 3"},
        {"sys.hp = 5"},
        {"sys.v1 = 3"},
        {"5 + * 3"},
        {"C1 = - 3"},
        {"- 3"},
        {"C1 = 5 -"},
        {"="},
        {"C300 = 1"},
        {"C-1 = 1"},
        {"C1 = C99999999999"},
        {"S256 = 1"},
        {deep64},
        {deep65},
        {"C1 = 1" + std::string(5200, ' ')},
        {"C1 = 1" + std::string(5113, ' ')},
        {Repeat("(C4) ", 1020)},
    };
    // Rows don't build on each other, since the state is applied anew before each: a row that sets
    // C1 leaves no trace in the next, and they may be reordered.
    codetest::ExpectSameAsReference(TableState(), cases);
}

// Texts made of the language's pieces, mostly well formed, with noise.
class CorpusWriter {
public:
    // The seed settles the whole run of texts, as every choice goes through Pick to this one
    // generator; one more Pick anywhere changes the texts that follow.
    explicit CorpusWriter(std::uint32_t seed) : m_Random(seed) {}

    std::string Text() {
        std::string text = Pick(4) == 0 ? Expression(0) : Operand(true) + " = " + Expression(0);
        // About a third of the texts get one to three random edits, and the others keep the form
        // they were built in.
        const int noise = Pick(3) == 0 ? static_cast<int>(Pick(3)) + 1 : 0;
        // An erase can empty a one-character text such as "7", and Pick(0) would then divide by
        // zero.
        for (int n = 0; n < noise && !text.empty(); ++n) {
            const std::size_t at = Pick(static_cast<std::uint32_t>(text.size()));
            static const char pieces[] = "()., 0123456789=+-\t";
            switch (Pick(3)) {
                case 0: text.erase(at, 1); break;
                case 1: text.insert(at, 1, ' '); break;
                // sizeof counts the closing null character, and the - 1 keeps it from being drawn.
                default: text.insert(at, 1, pieces[Pick(sizeof pieces - 1)]); break;
            }
        }
        return text;
    }

    // n must be above 0. The standard fixes mt19937's numbers but leaves the distributions to each
    // library, so a distribution in place of the remainder could give other texts elsewhere.
    std::uint32_t Pick(std::uint32_t n) { return static_cast<std::uint32_t>(m_Random() % n); }

private:
    std::string Operand(bool named = false) {
        // Repeats are weights: four of the twelve entries are empty, so a third of the names carry
        // no prefix. The Pick arguments below repeat the array sizes by hand, so an entry added
        // here isn't drawn until both Pick(12) calls are raised.
        static const char* const prefixes[] = {"",    "",    "",    "",     "my.", "tg.",
                                               "tg.", "pl.", "pl.", "sys.", "zz.", "my.pl."};
        static const char* const names[] = {"v1",   "v2",    "v8",    "v9",    "hp",   "sp",   "mhp",  "msp",
                                            "cid",  "z",     "mark",  "sight", "power", "imp", "def",  "impd",
                                            "stop", "getsc", "time",  "scrlx", "scrly", "score", "life", "abc"};
        static const char* const numbers[] = {"0",   "1",      "2",       "3",          "7",          "-3",
                                              "100", "999999", "1000000", "2147483647", "-2147483648", "65536",
                                              "99999999999"};
        static const char* const vars[] = {"0", "1", "2",   "3", "4", "5", "6",  "7",
                                           "255", "1", "2", "3", "256", "-1", ""};
        // For a named operand Pick(2) * 2 gives 0 or 2 and so skips case 1, the plain numbers,
        // which can't be assigned to.
        switch (named ? Pick(2) * 2 : Pick(3)) {
            case 0: return std::string(prefixes[Pick(12)]) + names[Pick(24)];
            case 1: return numbers[Pick(13)];
            default: return std::string(prefixes[Pick(12)]) + (Pick(2) ? "C" : "S") + vars[Pick(15)];
        }
    }

    std::string Expression(int depth) {
        static const char* const ops[] = {"+", "-", "*", "/", "%", "+", "-", "*", "="};
        std::string text;
        // Parentheses and rand open at depths 0 to 2, which holds their nesting to three; from
        // depth 3 on the kind is fixed at 9, an operand.
        const std::uint32_t kind = depth < 3 ? Pick(10) : 9;
        if (kind == 0) {
            text = "(" + Expression(depth + 1) + ")";
        } else if (kind == 1) {
            static const char* const separators[] = {", ", ",", ",,", " , "};
            text = "rand(" + Expression(depth + 1);
            // Three calls in four get a second argument; the rest get zero to two more after the
            // first, so calls with one or three arguments turn up too.
            for (std::uint32_t args = Pick(4) == 0 ? Pick(3) : 1; args > 0; --args)
                text += separators[Pick(4)] + Expression(depth + 1);
            text += ")";
        } else {
            text = Operand();
        }
        // This tail has no depth limit: it goes on with an even chance, so a chain ends by luck
        // and not by depth. An = drawn here gives a misplaced assignment such as C1 = 1 = 2.
        if (Pick(2)) text += std::string(" ") + ops[Pick(9)] + " " + Expression(depth + 1);
        return text;
    }

    std::mt19937 m_Random;
};

TEST(CodeLanguage, RandomCorpusAgainstTheReference) {
    WorldState state = TableState();
    // TableState leaves tg with 0 of 0 SP; 4 of 8 gives the random texts an SP with room both
    // ways.
    state.tg.sp = 4;
    state.tg.msp = 8;
    CorpusWriter writer(20240611);
    std::vector<Case> cases;
    for (std::uint32_t i = 0; i < 2500; ++i) {
        Case c;
        c.text = writer.Text();
        // Taken from the index and not from the writer, so the seeds run 1, 7920, 15839 and so on,
        // whatever the texts draw.
        c.seed = i * 7919u + 1;
        // Picks 0 and 1 make the player run the text against my, or my run it without a target;
        // the other four keep my against tg.
        switch (writer.Pick(6)) {
            case 0: c.self = "pl"; c.target = "my"; break;
            case 1: c.target = ""; break;
            default: break;
        }
        if (writer.Pick(5) == 0) c.life = 999999;
        cases.push_back(c);
    }
    codetest::ExpectSameAsReference(state, cases);
}

}  // namespace
