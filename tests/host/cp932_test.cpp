#include "host/cp932.h"

#include <gtest/gtest.h>

#include "support/files.h"

#include <string>
#include <thread>
#include <vector>

namespace {

using testfiles::U8;

// Plain literals are compiled to CP932, so "ソ" here is the bytes 83 5C.
struct RoundTrip {
    const char* cp932;
    const char8_t* utf8;
};

TEST(Cp932, ConvertsBothWaysWithTheWindowsCodePage) {
    const RoundTrip cases[] = {
        {"data\\lvl7\\x.lvl7_000", u8"data\\lvl7\\x.lvl7_000"},  // 5C stays a backslash, not a yen sign
        {"~", u8"~"},                                             // 7E stays a tilde, not an overline
        {"\x83\x5C", u8"ソ"},
        {"\x95\x5C", u8"表"},
        {"\x83\x41", u8"ア"},
        {"背景その1.bmp", u8"背景その1.bmp"},
        {"\xB1\xDF", u8"\uFF71\uFF9F"},  // half-width katakana
        // Where the Windows code page and SHIFT_JIS part ways.
        {"\x81\x60", u8"\uFF5E"},  // 〜: FULLWIDTH TILDE, not WAVE DASH
        {"\x81\x61", u8"\u2225"},  // ‖: PARALLEL TO, not DOUBLE VERTICAL LINE
        {"\x81\x7C", u8"\uFF0D"},  // −: FULLWIDTH HYPHEN-MINUS
        {"\x87\x82", u8"\u2116"},  // №, an NEC extension SHIFT_JIS lacks
        {"", u8""},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(U8(c.utf8));
        EXPECT_EQ(host::Cp932ToUtf8(c.cp932), U8(c.utf8));
        EXPECT_EQ(host::Utf8ToCp932(U8(c.utf8)), c.cp932);
        EXPECT_EQ(host::Cp932ToUtf8Lossy(c.cp932), U8(c.utf8));
        EXPECT_EQ(host::Utf8ToCp932Lossy(U8(c.utf8)), c.cp932);
    }
    // Text from elsewhere that uses the SHIFT_JIS code points still fits.
    EXPECT_EQ(host::Utf8ToCp932(U8(u8"\u301C\u2016")), "\x81\x60\x81\x61");
}

TEST(Cp932, StrictConversionsRefuseWhatDoesNotMap) {
    for (const char* bad : {"\x80", "a\x81\x20", "\x83", "\xFD\x40", "ok\xA0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host::Cp932ToUtf8(bad));
    }
    for (const std::string& bad : {std::string("\xC3\x28"), std::string("\xE3\x81"), U8(u8"\U0001F600"), U8(u8"\u00E9")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(host::Utf8ToCp932(bad));
    }
}

TEST(Cp932, LossyConversionsReplaceOnlyTheBrokenCharacter) {
    // A lead byte whose next byte is no trail byte must not swallow that byte.
    EXPECT_EQ(host::Cp932ToUtf8Lossy("A\x81 B"), U8(u8"A\uFFFD B"));
    EXPECT_EQ(host::Cp932ToUtf8Lossy("\x80\x83\x5C"), U8(u8"\uFFFDソ"));
    EXPECT_EQ(host::Cp932ToUtf8Lossy("x\x83"), U8(u8"x\uFFFD"));
    EXPECT_EQ(host::Utf8ToCp932Lossy(U8(u8"x\U0001F600yソ")), "x?y\x83\x5C");
    EXPECT_EQ(host::Utf8ToCp932Lossy("\xC3(\xE3\x81"), "?(?");
}

TEST(Cp932, Utf32HasOneCodePointPerCharacter) {
    EXPECT_EQ(host::Cp932ToUtf32("Aソ表\\~\x81\x60\xB1"), U"Aソ表\\~\uFF5E\uFF71");
    // Unmappable characters give 0, each counted as the byte walks count it:
    // a lead byte takes the next byte with it, a lead byte at the end is alone.
    EXPECT_EQ(host::Cp932ToUtf32("\x80" "a\x81 b\x83"), std::u32string({0, U'a', 0, U'b', 0}));
    EXPECT_EQ(host::Cp932ToUtf32(""), U"");
}

TEST(Cp932, ConversionsRunOnSeveralThreadsAtOnce) {
    const std::string cp932 = "背景その1\x81\x60表示";
    const std::string utf8 = U8(u8"背景その1\uFF5E表示");
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (host::Cp932ToUtf8(cp932) != utf8 || host::Utf8ToCp932(utf8) != cp932 ||
                    host::Cp932ToUtf32(cp932).size() != 8)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
