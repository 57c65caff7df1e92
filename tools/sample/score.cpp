/*
 * Turns the MML text of a score into timed notes. ParseScore gives each part its own MmlReader,
 * which walks the text once with a cursor, m_nAt, and a clock, m_nTick; notes and rests advance
 * the clock, the other commands change settings for what follows. The first failure clears
 * m_bGood, which stops the reading loops and rejects the score. Part lengths are compared only
 * when all the parts could be read.
 */
#include "sample/score.h"

#include <cctype>

#include "sample/output.h"

namespace sample {

namespace {

class MmlReader {
public:
    MmlReader(const std::string& text, ScorePart& part, const std::string& where)
        : m_Text(text), m_Part(part), m_Where(where) {}

    bool Run() {
        // Returns at the end of the text, at a failure or at a ']' no repeat has claimed; in the
        // last two cases the cursor is short of the end.
        ReadSequence(0);
        if (m_nAt < m_Text.size()) Fail("an unmatched ']'");
        m_Part.lengthTicks = m_nTick;
        return m_bGood;
    }

private:
    void Fail(const char* what) {
        // Only the first problem of a part is reported, so callers may fail again on the way out
        // without adding messages.
        if (m_bGood) Problem("%s: %s at character %zu of \"%s\"", m_Where.c_str(), what, m_nAt, m_Text.c_str());
        m_bGood = false;
    }

    bool Peek(char c) const { return m_nAt < m_Text.size() && m_Text[m_nAt] == c; }

    // The cursor moves only over digits; without any, the fallback is returned and the text is
    // left for the next command.
    int Number(int fallback) {
        if (m_nAt >= m_Text.size() || !std::isdigit(static_cast<unsigned char>(m_Text[m_nAt]))) return fallback;
        int value = 0;
        while (m_nAt < m_Text.size() && std::isdigit(static_cast<unsigned char>(m_Text[m_nAt])))
            value = value * 10 + (m_Text[m_nAt++] - '0');
        return value;
    }

    // A length (1, 2, 4, 8, 16, 32, 64 or 3, 6, 12, 24 for triplets) and its
    // dots, in ticks.
    int Length() {
        const int division = Number(m_nDefaultLength);
        if (division <= 0 || (4 * kTicksPerBeat) % division != 0) {
            Fail("a length that does not divide a whole note");
            return kTicksPerBeat;
        }
        // A whole note is 1920 ticks, so 4 gives 480 and 12 gives 160. Each dot adds half of the
        // previous addition: "4.." is 480 + 240 + 120 = 840.
        int ticks = 4 * kTicksPerBeat / division, add = ticks;
        while (Peek('.')) {
            ++m_nAt;
            add /= 2;
            ticks += add;
        }
        return ticks;
    }

    void Note(int key) {
        const int ticks = Length();
        if (key < 0 || key > 127) Fail("a note outside the MIDI range");
        // The gate shortens the sound, not the step to the next note: a quarter at gate 7 sounds
        // 420 ticks, yet the clock moves 480. At least one tick always sounds.
        const int sounding = ticks * m_nGate / 8;
        m_Part.notes.push_back(ScoreNote{m_nTick, sounding > 0 ? sounding : 1, key, m_nVelocity});
        m_nTick += ticks;
        m_bLastWasNote = true;
    }

    void ReadSequence(int depth) {
        static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        while (m_bGood && m_nAt < m_Text.size()) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(m_Text[m_nAt])));
            if (c == ' ' || c == '\t' || c == '|' || c == '\n') {
                ++m_nAt;
            } else if (c >= 'a' && c <= 'g') {
                ++m_nAt;
                // Octave 4 starts at key 60, so "o4 c" is 60 and "o4 a" is 69. Sharps and flats
                // come before the length and may be repeated.
                int key = 12 * (m_nOctave + 1) + kSemitone[c - 'a'];
                while (Peek('+') || Peek('#') || Peek('-')) key += m_Text[m_nAt++] == '-' ? -1 : 1;
                Note(key);
            } else if (c == 'n') {
                // An 'n' without digits passes on -1, which Note rejects.
                ++m_nAt;
                // A raw note always takes the current default length.
                Note(Number(-1));
            } else if (c == 'r') {
                ++m_nAt;
                m_nTick += Length();
                m_bLastWasNote = false;
            } else if (c == '^') {
                ++m_nAt;
                const int ticks = Length();
                if (!m_bLastWasNote || m_Part.notes.empty()) {
                    Fail("a tie after no note");
                } else {
                    ScoreNote& last = m_Part.notes.back();
                    // The gate is applied to the whole tied length, measured from the note's
                    // start: "c4^8" at gate 7 sounds 720 * 7 / 8 = 630 ticks, with one gap at the
                    // end.
                    last.length = (m_nTick + ticks - last.tick) * m_nGate / 8;
                    m_nTick += ticks;
                }
            } else if (c == 'o') {
                ++m_nAt;
                m_nOctave = Number(4);
            } else if (c == '>') {
                ++m_nAt;
                ++m_nOctave;
            } else if (c == '<') {
                ++m_nAt;
                --m_nOctave;
            } else if (c == 'l') {
                ++m_nAt;
                // The value is checked only when a note, rest or tie uses it, and it takes no
                // dots.
                m_nDefaultLength = Number(4);
            } else if (c == 'v') {
                ++m_nAt;
                m_nVelocity = Number(100);
                if (m_nVelocity > 127) Fail("a velocity above 127");
            } else if (c == 'q') {
                ++m_nAt;
                m_nGate = Number(8);
                if (m_nGate < 1 || m_nGate > 8) Fail("a gate outside 1..8");
            } else if (c == '[') {
                ++m_nAt;
                if (depth >= 4) {
                    Fail("repeats nested too deep");
                    return;
                }
                const std::size_t body = m_nAt;
                // The first pass runs before the count is known, since the count stands after the
                // ']'. Further passes move the cursor back to body. Octave, length, velocity and
                // gate are not restored in between, so "[c>]3" climbs an octave each time. A count
                // of 0 or 1 still plays once.
                ReadSequence(depth + 1);
                if (!Peek(']')) {
                    Fail("a '[' without its ']'");
                    return;
                }
                ++m_nAt;
                const int times = Number(2);
                const std::size_t after = m_nAt;
                for (int i = 1; i < times && m_bGood; ++i) {
                    m_nAt = body;
                    ReadSequence(depth + 1);
                }
                m_nAt = after;
            } else if (c == ']') {
                // Inside a repeat the cursor stays on the ']' for the caller to check and step
                // over.
                if (depth == 0) Fail("a ']' without its '['");
                return;
            } else {
                Fail("a character that is no MML");
            }
        }
    }

    const std::string& m_Text;
    ScorePart& m_Part;
    std::string m_Where;
    std::size_t m_nAt = 0;
    int m_nTick = 0;
    int m_nOctave = 4;
    int m_nDefaultLength = 4;
    int m_nVelocity = 100;
    int m_nGate = 7;
    bool m_bLastWasNote = false;
    bool m_bGood = true;
};

}  // namespace

bool ParseScore(Score& score) {
    bool good = true;
    for (ScorePart& part : score.parts) {
        part.notes.clear();
        // Run stands left of && so that later parts are still read and their problems reported.
        // The notes are cleared first, so a score can be parsed again.
        good = MmlReader(part.mml, part, score.file + " " + part.name).Run() && good;
    }
    // A part that failed stopped early, and its length would only add a misleading mismatch.
    if (!good || score.parts.empty()) return false;
    score.lengthTicks = score.parts.front().lengthTicks;
    for (const ScorePart& part : score.parts)
        if (part.lengthTicks != score.lengthTicks) {
            Problem("%s: part %s lasts %d ticks, the first part %d", score.file.c_str(), part.name.c_str(),
                    part.lengthTicks, score.lengthTicks);
            good = false;
        }
    return good;
}

}  // namespace sample
