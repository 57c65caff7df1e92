/*
 * Turns a line-based text format into pictures of palette indices, kept by name. Parsing walks the
 * lines as a small state machine: colour lines fill a table from character to index, and sprite
 * rows are gathered until a blank line, a keyword or the end of the text closes the sprite and
 * turns them into a canvas through that table. Problems are reported and parsing goes on. The
 * table lives for one Parse call, so colours do not carry over from one file to the next.
 */
#include "sample/sprites.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "sample/output.h"
#include "sample/palette.h"

namespace sample {

namespace {

// Parse trims sprite rows with this as well, so a row may be indented, and a blank can't stand for
// a pixel at either edge.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into the caller's text and hold only as long as that text does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        line = Trim(line);
        if (line.empty()) return words;
        const std::size_t end = line.find_first_of(" \t");
        words.push_back(line.substr(0, end));
        if (end == std::string_view::npos) return words;
        line.remove_prefix(end);
    }
}

// Takes digits only, without a sign. Four of them at most keep the value within 9999, far from
// overflow; tighter limits are up to the caller. On failure value may hold the digits read so far:
// "12x" leaves 12.
bool ParseNumber(std::string_view text, int& value) {
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

struct Named {
    const char* name;
    int index;
};
constexpr Named kNamedColours[] = {
    {"clear", kClear},      {"ink", kInk},           {"white", kWhite},         {"paper", kPaper},
    {"shadow", kShadow},    {"gold", kGold},         {"amber", kAmber},         {"scarlet", kScarlet},
    {"leaf", kLeaf},        {"azure", kAzure},       {"cyan", kCyan},           {"magenta", kMagenta},
    {"wood", kWood},        {"grey", kGrey},         {"silver", kSilver},       {"slate", kSlate},
    {"water", kWaterCycle}, {"deepwater", kDeepWaterCycle}, {"lava", kLavaCycle}, {"sparkle", kSparkleCycle},
    {"rainbow", kRainbowCycle}, {"alarm", kAlarmCycle}, {"magic", kMagicCycle}, {"glow", kGlowCycle},
    {"frame", kFrame},      {"text", kText},         {"textalt", kTextAlt},     {"textshadow", kTextShadow},
    {"windowdark", kWindowDark}, {"windowmid", kWindowMid}, {"windowlight", kWindowLight},
    {"hp", kHpBar},         {"hpdark", kHpDark},     {"sp", kSpBar},            {"spdark", kSpDark},
    {"gain", kGain},        {"loss", kLoss},         {"highlight", kHighlight}, {"rose", kRose},
    {"bright", kBright},
};
// The order must follow the Ramp values from 1 on, since position r is cast to Ramp r + 1: "night"
// is 1 and "pink" is 12.
constexpr const char* kRampNames[12] = {"night", "sky",    "grass", "earth", "red",   "orange",
                                        "yellow", "purple", "skin",  "teal",  "stone", "pink"};

}  // namespace

int ColourByName(std::string_view name) {
    const std::vector<std::string_view> words = Words(name);
    int value = 0;
    if (words.size() == 1) {
        // A number is settled here and not looked up as a name: "242" gives 242, "256" gives -1.
        if (ParseNumber(words[0], value)) return value <= 255 ? value : -1;
        for (const Named& n : kNamedColours)
            if (words[0] == n.name) return n.index;
    }
    // "ramp shade", the shade alone meaning 8.
    if (words.size() == 1 || words.size() == 2) {
        // "sky" alone keeps the 8, "sky 9" sets 9 and "sky 16" fails. A fixed colour takes no
        // shade: "ink 3" matches no ramp and ends in -1.
        int shade = 8;
        if (words.size() == 2 && (!ParseNumber(words[1], shade) || shade > 15)) return -1;
        for (int r = 0; r < 12; ++r)
            if (words[0] == kRampNames[r]) return Shade(static_cast<Ramp>(r + 1), shade);
    }
    return -1;
}

void SpriteBook::Load(const std::string& path) {
    std::string text;
    if (!ReadSourceFile(path, text)) {
        Problem("cannot read %s", path.c_str());
        return;
    }
    Parse(text, path);
}

void SpriteBook::Parse(std::string_view text, const std::string& source) {
    // One entry for each byte value, -1 meaning no colour. The casts to unsigned char keep bytes
    // above 127 from becoming negative indices.
    std::array<int, 256> colours;
    colours.fill(-1);
    colours[static_cast<unsigned char>('.')] = kClear;
    enum class Mode { None, Colours, Sprite } mode = Mode::None;
    std::string name;
    std::vector<std::string> rows;
    int spriteLine = 0;

    const auto finish = [&] {
        if (mode != Mode::Sprite) return;
        // Reset before the checks, so a faulty sprite is closed too and a second call of finish
        // does nothing.
        mode = Mode::None;
        if (rows.empty()) {
            Problem("%s:%d: sprite %s has no rows", source.c_str(), spriteLine, name.c_str());
            return;
        }
        // The first row sets the width that the other rows are held to. It has at least one
        // character, since blank lines never become rows.
        Canvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
        bool good = true;
        for (std::size_t y = 0; y < rows.size() && good; ++y) {
            if (rows[y].size() != rows[0].size()) {
                Problem("%s:%d: row %zu of sprite %s is %zu wide, not %zu", source.c_str(), spriteLine, y + 1,
                        name.c_str(), rows[y].size(), rows[0].size());
                good = false;
            }
            for (std::size_t x = 0; x < rows[y].size() && good; ++x) {
                const int index = colours[static_cast<unsigned char>(rows[y][x])];
                if (index < 0) {
                    Problem("%s:%d: sprite %s uses '%c', which is no colour", source.c_str(), spriteLine,
                            name.c_str(), rows[y][x]);
                    good = false;
                } else {
                    canvas.Set(static_cast<int>(x), static_cast<int>(y), static_cast<std::uint8_t>(index));
                }
            }
        }
        if (!good) return;
        // emplace leaves an existing entry alone, so the first sprite of a name wins, also across
        // files loaded into the same book.
        if (!m_Sprites.emplace(name, std::move(canvas)).second)
            Problem("%s:%d: a second sprite named %s", source.c_str(), spriteLine, name.c_str());
    };

    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without a further newline find gives npos, which min cuts to the text's size; at then
        // becomes size + 1 and ends the loop. The text "ab" gives one line, "ab\n" gives "ab" and
        // an empty one.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trim(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        // Tested before the blank-line case, so a comment between two rows does not end the
        // sprite. It also means that no row can begin with '#'.
        if (!line.empty() && line[0] == '#') continue;
        const std::vector<std::string_view> words = Words(line);
        if (line.empty()) {
            finish();
            if (mode == Mode::Colours) mode = Mode::None;
            continue;
        }
        if (words[0] == "colours" && words.size() == 1) {
            // The sprite above must be closed first, because its characters are looked up only
            // now, in the table that the next line clears.
            finish();
            colours.fill(-1);
            colours[static_cast<unsigned char>('.')] = kClear;
            mode = Mode::Colours;
            continue;
        }
        if (words[0] == "sprite") {
            finish();
            if (words.size() != 2) {
                Problem("%s:%d: \"sprite\" takes one name", source.c_str(), lineNumber);
                continue;
            }
            mode = Mode::Sprite;
            name = std::string(words[1]);
            rows.clear();
            spriteLine = lineNumber;
            continue;
        }
        if (mode == Mode::Colours) {
            const int index = words.size() >= 2 && words[0].size() == 1
                                  ? ColourByName(line.substr(line.find(words[1])))
                                  : -1;
            // A rejected line leaves the table as it was, so an earlier meaning of the character
            // stays in force.
            if (index < 0)
                Problem("%s:%d: not a colour line: %.*s", source.c_str(), lineNumber, static_cast<int>(line.size()),
                        line.data());
            else
                colours[static_cast<unsigned char>(words[0][0])] = index;
            continue;
        }
        if (mode == Mode::Sprite) {
            rows.emplace_back(line);
            continue;
        }
        Problem("%s:%d: a line outside any sprite or colours block", source.c_str(), lineNumber);
    }
    // Closes a sprite whose last row ends the text without a newline; otherwise no sprite is open
    // here.
    finish();
}

// The map's std::less<> lets find compare the view directly, without building a std::string.
bool SpriteBook::Has(std::string_view name) const { return m_Sprites.find(name) != m_Sprites.end(); }

const Canvas& SpriteBook::Get(std::string_view name) const {
    // Static because a reference to it is returned and has to outlive the call.
    static const Canvas blank(16, 16);
    const auto found = m_Sprites.find(name);
    if (found != m_Sprites.end()) return found->second;
    Problem("no sprite named %.*s", static_cast<int>(name.size()), name.data());
    return blank;
}

}  // namespace sample
