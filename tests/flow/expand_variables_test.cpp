// The variable references of message texts against the reference of their
// grammar (tests/reference/expand_variables.py): the widths, signs and zeros,
// references left as written, indexes that overflow, and double-byte
// characters next to "#".
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_data.h"
#include "flow/overlays.h"
#include "support/play_fixture.h"
#include "support/reference.h"

namespace {

// Writes the high half of each byte first, so "\x83" becomes "83". The cast to unsigned char
// matters for double-byte text: where char is signed, a byte from 0x80 up is negative and would
// index before the digits.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

TEST(ExpandVariables, FollowsTheReference) {
    testplay::PlayFixture play;
    g_PlayData.m_CommonVars.assign(256, 0);
    const std::vector<std::pair<std::string, std::int32_t>> variables = {
        {"C3", 42}, {"C5", -42}, {"C1", 0}, {"C255", INT_MIN}, {"C12", INT_MAX}, {"S255", 7}, {"S1", 123456}};
    // The script gets the same values the scene and save data hold, as " C3=42 C5=-42". Each entry
    // brings its own leading space because the string is joined directly to "cases.txt".
    std::string assignments;
    for (const auto& [name, value] : variables) {
        const std::int32_t index = std::stoi(name.substr(1));
        (name[0] == 'C' ? g_PlayData.m_CommonVars : play.Scene().m_StageVars)[static_cast<std::size_t>(index)] = value;
        assignments += " " + name + "=" + std::to_string(value);
    }
    // 4294967299 is 2^32 + 3 and 2147483651 is 2^31 + 3: an index cut to its low bits could land
    // on C3, which is set, and show up as 42.
    const std::vector<std::string> texts = {
        "#C3", "#C3_5", "#C3_5Z", "#C3_P", "#C3.kg", "#C0", "#C256", "#S255", "#C5_5", "#C5_5Z", "#C", "#3C",
        "#99999999999999999999C", "#4294967299C", "#2147483651c", "abc#", "x\x83", "\x83\x5c#C3", "\x83#C3",
        "#C3#C5", "#C1_0", "#C1_12", "#c3_p_z", "#C255_Z", "#C12_P", "#s1.", "#0.", "#C3..", "#_5C3", "#C3_5P",
        "所持金#C3円です", "#S1_9", "##C3", "#C.3", "#C003", "", "#", "#C3\n#S255",
    };
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script reads it. Hex keeps one line per case even for the empty text and the one
    // with a line break.
    std::ofstream("cases.txt") << [&] {
        std::string lines;
        for (const std::string& text : texts) lines += Hex(text) + "\n";
        return lines;
    }();
    std::istringstream expected(testref::Run("expand_variables.py", "cases.txt" + assignments));
    for (const std::string& text : texts) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        EXPECT_EQ(Hex(cPopup::ExpandVariables(text)), line) << Hex(text);
    }
    // The Part's own examples, by hand.
    EXPECT_EQ(cPopup::ExpandVariables("#C3_5"), "   42");
    // The width covers the digits only: 42 is padded to five characters and the sign goes in
    // front, which makes six.
    EXPECT_EQ(cPopup::ExpandVariables("#C5_5"), "-   42");
    EXPECT_EQ(cPopup::ExpandVariables("#C3. kg"), "42 kg");
    EXPECT_EQ(cPopup::ExpandVariables("#S255"), "7");
    EXPECT_EQ(cPopup::ExpandVariables("#4294967299C"), "#4294967299C") << "no wrap into 1..255";
}

TEST(ExpandVariables, APopupExpandsOnlyWhenAsked) {
    testplay::PlayFixture play;
    g_PlayData.m_CommonVars.assign(256, 0);
    g_PlayData.m_CommonVars[3] = 42;
    // The two popups differ only in the last argument, which switches the expansion on; the text
    // is already settled when the constructor returns.
    EXPECT_EQ(cPopup(0, "#C3", 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 1).m_strText, "42");
    EXPECT_EQ(cPopup(0, "#C3", 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0).m_strText, "#C3");
}

}  // namespace
